// The JNG image handler of wx over the framework's loader and saver.
#include "zimra/gui/wx/CwxJngImageHandler.h"

#include <vector>

#include <wx/log.h>

#include "zimra/CException.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/IImageScan.h"
#include "zimra/gui/imaging/ImageLimits.h"
#include "zimra/gui/wx/JngStreamConverters.h"

namespace wxjng {

namespace jnghandler {

const char* const kJngMimeType = "image/x-jng";

zimra::P<zimra::gui::IImage> loadThrough(zimra::gui::format::mng::CMNGLoader& loader, wxInputStream& stream) {
    stream.Reset();
    return loader.tryLoadFromStream(zimra::create<CStreamConverter>(stream), zimra::PFrail<zimra::IValueList>());
}

}  // namespace jnghandler

CwxJngImageHandler::CwxJngImageHandler()
    : loader(zimra::create<zimra::gui::format::mng::CMNGLoader>()),
      saver(zimra::create<zimra::gui::format::mng::CJNGSaver>()) {
    SetName("jng ImageHandler");
    // wx matches extensions of file names without their dot.
    SetExtension("jng");
    SetType(static_cast<wxBitmapType>(kJngBitmapType));
    SetMimeType(jnghandler::kJngMimeType);
}

CwxJngImageHandler::~CwxJngImageHandler() = default;

bool CwxJngImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int) {
    image->Destroy();
    zimra::P<zimra::gui::IImage> loaded;
    try {
        loaded = jnghandler::loadThrough(*loader, stream);
    } catch (const zimra::CException& error) {
        // An exception must not travel through wx's image code: a damaged file is a failed load.
        if (verbose)
            wxLogError("JNG: %s", zimra::toUtf8Text(error.getMessage()).c_str());
        return false;
    }
    if (!loaded)
        return false;
    // Bytes blue, green, red, alpha.
    zimra::P<zimra::gui::IImageScan> scan = loaded->createScan(*zimra::gui::CRGBAPixelFormat::createBGRA32());
    if (!scan)
        return false;
    const zimra::CSize size = loaded->getSize();
    if (!image->Create(size.width, size.height, true))
        return false;
    image->SetAlpha();
    unsigned char* rgb = image->GetData();
    unsigned char* alpha = image->GetAlpha();
    for (int32_t y = 0; y < size.height && scan->nextLine(); ++y) {
        const uint8_t* line = scan->getLine(0);
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(size.width);
        for (int32_t x = 0; x < size.width; ++x) {
            const uint8_t* pixel = line + 4 * x;
            unsigned char* out = rgb + 3 * (rowStart + static_cast<size_t>(x));
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            alpha[rowStart + static_cast<size_t>(x)] = pixel[3];
        }
    }
    return true;
}

bool CwxJngImageHandler::SaveFile(wxImage* image, wxOutputStream& stream, bool verbose) {
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (!image->IsOk() || !zimra::gui::isImageSizeAllowed(width, height))
        return false;
    const unsigned char* rgb = image->GetData();
    const unsigned char* alpha = image->HasAlpha() ? image->GetAlpha() : nullptr;
    const bool masked = !alpha && image->HasMask();
    const unsigned char maskRed = image->GetMaskRed(), maskGreen = image->GetMaskGreen(),
                        maskBlue = image->GetMaskBlue();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Bytes red, green, blue, alpha.
    std::vector<uint8_t> pixels(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* in = rgb + 3 * i;
        uint8_t* out = pixels.data() + 4 * i;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        if (alpha)
            out[3] = alpha[i];
        else if (masked)
            out[3] = in[0] == maskRed && in[1] == maskGreen && in[2] == maskBlue ? 0 : 255;
        else
            out[3] = 255;
    }
    try {
        auto picture = zimra::create<zimra::gui::CRGBAImage>(pixels.data(), width, height,
                                                             *zimra::gui::CRGBAPixelFormat::createRGBA32(),
                                                             width * 4, false);
        auto out = zimra::create<COutStreamConverter>(stream);
        saver->save(*picture, *out);
        out->close();
    } catch (const zimra::CException& error) {
        if (verbose)
            wxLogError("JNG: %s", zimra::toUtf8Text(error.getMessage()).c_str());
        return false;
    }
    return true;
}

bool CwxJngImageHandler::DoCanRead(wxInputStream& stream) {
    try {
        return jnghandler::loadThrough(*loader, stream) != nullptr;
    } catch (const zimra::CException&) {
        return false;
    }
}

void AddJngImageHandler() {
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
        const auto* handler = static_cast<const wxImageHandler*>(node->GetData());
        if (handler->GetMimeType() == jnghandler::kJngMimeType)
            return;
    }
    wxImage::AddHandler(new CwxJngImageHandler());
}

}  // namespace wxjng
