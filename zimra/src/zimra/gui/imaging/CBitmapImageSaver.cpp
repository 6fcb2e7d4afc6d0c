// Writing 32-bit BMP files.
#include "zimra/gui/imaging/CBitmapImageSaver.h"

#include <cstring>
#include <vector>

#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IStreamManager.h"
#include "zimra/gui/imaging/CImageConversionError.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"

namespace zimra::gui {

namespace bitmapsaver {

void put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<uint8_t>(value >> (8 * k));
}

}  // namespace bitmapsaver

bool CBitmapImageSaver::canSave(const IBase* format, const PFrail<IValueList>&) {
    return format == nullptr;
}

bool CBitmapImageSaver::trySaveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                                        const PFrail<IValueList>&) {
    using namespace bitmapsaver;
    if (format || !stream)
        return false;
    const CSize size = image.getSize();
    const int64_t rowBytes = int64_t{size.width} * 4;
    const int64_t dataBytes = rowBytes * size.height;
    if (54 + dataBytes > 0xFFFFFFFFll)
        throw CImageConversionError(String("the image is too large for a BMP file"));
    // The scan comes first: a conversion that fails leaves the stream untouched.
    P<IImageScan> scan = image.createScan(*CRGBAPixelFormat::createBGRA32(), nullptr, nullptr);

    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, static_cast<uint32_t>(54 + dataBytes));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, static_cast<uint32_t>(size.width));
    put32(header + 22, static_cast<uint32_t>(size.height));
    put16(header + 26, 1);
    put16(header + 28, 32);
    put32(header + 34, static_cast<uint32_t>(dataBytes));
    put32(header + 38, 2835);
    put32(header + 42, 2835);

    // A positive height means the file's first row is the image's bottom row: walk the scan from the last line
    // up, one line at a time.
    stream->writeFully(header, sizeof header);
    for (int32_t r = size.height - 1; r >= 0; --r) {
        scan->reset();
        if (scan->skipLines(r + 1) != r + 1)
            throw CImageConversionError(String("the scan ended early"));
        stream->writeFully(scan->getLine(0), static_cast<int32_t>(rowBytes));
    }
    return true;
}

bool CBitmapImageSaver::trySaveToURI(IImage& image, const IURI& uri, const IBase* format,
                                     const PFrail<IValueList>& options) {
    if (format)
        return false;
    P<IOutStream> stream = get<IStreamManager>()->createOutStream(uri, IStreamFactory::kShareExclusive,
                                                                   IStreamFactory::kCreateAlways, false);
    if (!stream)
        return false;
    const bool written = trySaveToStream(image, stream, format, options);
    stream->close();
    return written;
}

void CBitmapImageSaver::saveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                                     const PFrail<IValueList>& options) {
    if (trySaveToStream(image, stream, format, options))
        return;
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    if (uri)
        throw CFileFormatNotSupportedError(uri.get());
    throw CFileFormatNotSupportedError();
}

void CBitmapImageSaver::saveToURI(IImage& image, const IURI& uri, const IBase* format,
                                  const PFrail<IValueList>& options) {
    if (!trySaveToURI(image, uri, format, options))
        throw CFileFormatNotSupportedError(&uri);
}

}  // namespace zimra::gui
