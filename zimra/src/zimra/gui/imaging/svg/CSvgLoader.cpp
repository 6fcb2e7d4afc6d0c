// Rasterising SVG documents with the nanosvg that wxWidgets carries (wxBitmapBundle::FromSVG).
#include "zimra/gui/imaging/svg/CSvgLoader.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/image.h>

#include "SvgDocumentSize.h"
#include "zimra/CError.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/ImageLimits.h"
#include "zimra/gui/imaging/ImageLoaderSupport.h"

namespace zimra::gui::format::svg {

namespace svgloader {

std::mutex& toolkitMutex() {
    static std::mutex mutex;
    return mutex;
}

[[noreturn]] void unparsable() {
    throw CError(String("could not parse svg image"), String(""));
}

std::string readAll(IInStream& stream) {
    std::string text;
    char chunk[65536];
    for (;;) {
        const int32_t n = stream.read(chunk, static_cast<int32_t>(sizeof chunk));
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    return text;
}

P<IImage> rasterise(const std::string& text, const PFrail<IValueList>& options, const P<IURI>& uri) {
    const std::optional<SvgSize> document = readSvgDocumentSize(text);
    if (!document)
        unparsable();
    const double w = document->width;
    const double h = document->height;
    // The requested box; a missing or non-positive entry is the document's own (truncated) size.
    const double ownW = std::trunc(w);
    const double ownH = std::trunc(h);
    double boxW = options ? options->getInt(String("width"), static_cast<int32_t>(std::min(ownW, 2e9))) : ownW;
    double boxH = options ? options->getInt(String("height"), static_cast<int32_t>(std::min(ownH, 2e9))) : ownH;
    if (boxW <= 0)
        boxW = ownW;
    if (boxH <= 0)
        boxH = ownH;
    const double scale = std::min(boxH / h, boxW / w);
    const double outW = std::floor(w * scale + 0.5);
    const double outH = std::floor(h * scale + 0.5);
    if (!(outW >= 1 && outH >= 1) || !isImageSizeAllowed(static_cast<int64_t>(std::min(outW, 1e12)),
                                                         static_cast<int64_t>(std::min(outH, 1e12)))) {
        if (outW >= 1 && outH >= 1) {
            if (uri)
                throw CFileCorruptedError(uri.get());
            throw CFileCorruptedError();
        }
        unparsable();
    }
    const int width = static_cast<int>(outW);
    const int height = static_cast<int>(outH);

    auto image = create<CRGBAImage>(width, height, *CRGBAPixelFormat::createRGBA32());
    std::lock_guard lock(toolkitMutex());
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(text.c_str(), wxSize(width, height));
    if (!bundle.IsOk())
        unparsable();
    const wxImage pixels = bundle.GetBitmap(wxSize(width, height)).ConvertToImage();
    if (!pixels.IsOk() || pixels.GetWidth() != width || pixels.GetHeight() != height)
        unparsable();
    const unsigned char* rgb = pixels.GetData();
    const unsigned char* alpha = pixels.HasAlpha() ? pixels.GetAlpha() : nullptr;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = image->getPixels() + static_cast<int64_t>(y) * image->getStride();
        for (int x = 0; x < width; ++x, out += 4, rgb += 3) {
            const unsigned a = alpha ? *alpha++ : 0xFF;
            out[3] = static_cast<uint8_t>(a);
            // The toolkit's bitmaps hold colour premultiplied by alpha; images here hold it straight.
            for (int c = 0; c < 3; ++c)
                out[c] = a == 0 || a == 255 ? rgb[c] : static_cast<uint8_t>(std::min(255u, (rgb[c] * 255u + a / 2) / a));
        }
    }
    image->updateOpaque();
    return image;
}

}  // namespace svgloader

P<IImage> CSvgLoader::tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) {
    if (!stream)
        return nullptr;
    P<IURI> uri = stream->getURI();
    if (uri && !passesExtensionTest(uri.get(), *getFileExtensions()))
        return nullptr;
    const std::string text = svgloader::readAll(*stream);
    if (!uri && !looksLikeSvg(text))
        return nullptr;
    return svgloader::rasterise(text, options, uri);
}

P<IImage> CSvgLoader::tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (!passesExtensionTest(&uri, *getFileExtensions()))
        return nullptr;
    return tryLoadFromStream(openForReading(uri), options);
}

P<IImage> CSvgLoader::loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) {
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    return imageOrNotSupported(tryLoadFromStream(stream, options), uri.get());
}

P<IImage> CSvgLoader::loadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    return imageOrNotSupported(tryLoadFromURI(uri, options), &uri);
}

P<IConstEnum> CSvgLoader::getFileExtensions() {
    return makeExtensionList({".svg"});
}

}  // namespace zimra::gui::format::svg
