// wx bitmaps with a correct alpha channel from framework icons and images.
#include "zimra/gui/wx/SystemBitmaps.h"

#include <wx/image.h>

#include <cstdlib>

#include "zimra/Create.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"

namespace zimra::gui::wx {
namespace {

// Straight B, G, R, A rows into wx's planes (colour as R, G, B and alpha apart, both malloc'ed, taken over by
// the image). The pixels are copied as they are: composing them over transparent pixels would darken the
// colours of translucent pixels.
wxBitmap fromStraightPixels(int32_t width, int32_t height, const uint8_t* pixels, ptrdiff_t stride) {
    if (width <= 0 || height <= 0 || !pixels)
        return wxNullBitmap;
    const size_t count = static_cast<size_t>(width) * height;
    auto* rgb = static_cast<unsigned char*>(std::malloc(count * 3));
    auto* alpha = static_cast<unsigned char*>(std::malloc(count));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            rgb[i * 3] = row[x * 4 + 2];
            rgb[i * 3 + 1] = row[x * 4 + 1];
            rgb[i * 3 + 2] = row[x * 4];
            alpha[i] = row[x * 4 + 3];
        }
    }
    wxImage image(width, height, rgb, alpha, false);
    return wxBitmap(image, 32);
}

}  // namespace

wxBitmap createSystemBitmap(IIcon& icon) {
    const int32_t width = icon.getWidth();
    const int32_t height = icon.getHeight();
    const std::vector<uint8_t>& pixels = icon.getPixels();
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4)
        return wxNullBitmap;
    return fromStraightPixels(width, height, pixels.data(), static_cast<ptrdiff_t>(width) * 4);
}

wxBitmap createSystemBitmap(IImage& image) {
    const CSize size = image.getSize();
    if (size.width <= 0 || size.height <= 0)
        return wxNullBitmap;
    auto straight = create<CRGBAImage>(image, *CRGBAPixelFormat::createBGRA32());
    if (image.isOpaque())
        straight->setAlpha(1.0);
    return fromStraightPixels(size.width, size.height, straight->getPixels(), straight->getStride());
}

}  // namespace zimra::gui::wx
