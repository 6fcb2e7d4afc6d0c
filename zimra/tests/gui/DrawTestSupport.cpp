// Helpers of the drawing tests: generated images, pixel access, and the reference scene.
#include "DrawTestSupport.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/IFontFactory.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"

namespace zimra::gui::test {

std::string utf8(const String& text) {
    const String converted = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()),
                       static_cast<size_t>(converted->getByteLength()));
}

uint32_t pixelOf(IRGBAImage& image, int32_t x, int32_t y) {
    const uint8_t* row = image.getPixels() + static_cast<ptrdiff_t>(y) * image.getStride();
    const uint8_t* p = row + x * 4;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

namespace {
void setPixel(CRGBAImage& image, int32_t x, int32_t y, uint32_t color, uint8_t alpha) {
    uint8_t* p = image.getPixels() + static_cast<ptrdiff_t>(y) * image.getStride() + x * 4;
    p[0] = static_cast<uint8_t>((color >> 16) & 0xFF);
    p[1] = static_cast<uint8_t>((color >> 8) & 0xFF);
    p[2] = static_cast<uint8_t>(color & 0xFF);
    p[3] = alpha;
}
}  // namespace

P<CRGBAImage> makeAlphaDisc(int32_t size, uint32_t color) {
    auto image = create<CRGBAImage>(size, size, *CRGBAPixelFormat::createBGRA32());
    const double centre = (size - 1) / 2.0;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre) / (size / 2.0);
            setPixel(*image, x, y, color, static_cast<uint8_t>(d >= 1.0 ? 0 : 255 * (1.0 - d)));
        }
    }
    image->setOpaque(false);
    return image;
}

P<CRGBAImage> makeRamp(int32_t width, uint32_t color) {
    auto image = create<CRGBAImage>(width, 1, *CRGBAPixelFormat::createBGRA32());
    for (int32_t x = 0; x < width; ++x) {
        const double f = width > 1 ? static_cast<double>(x) / (width - 1) : 1.0;
        const uint32_t scaled = static_cast<uint32_t>((color & 0xFF) * f) |
                                (static_cast<uint32_t>(((color >> 8) & 0xFF) * f) << 8) |
                                (static_cast<uint32_t>(((color >> 16) & 0xFF) * f) << 16);
        setPixel(*image, x, 0, scaled, 255);
    }
    image->setOpaque(true);
    return image;
}

P<CRGBAImage> makeSolid(int32_t width, int32_t height, uint32_t color, uint8_t alpha) {
    auto image = create<CRGBAImage>(width, height, *CRGBAPixelFormat::createBGRA32());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            setPixel(*image, x, y, color, alpha);
    image->setOpaque(alpha == 255);
    return image;
}

void drawReferenceScene(IDraw& draw) {
    P<IFontFactory> fonts = CGlobalObjFactory::get<IFontFactory>();
    draw.setOpacity(1.0);
    draw.setColor(rgb(255, 255, 255));
    draw.fillRect(CRect(0, 0, 200, 150));

    draw.setColor(rgb(0, 0, 0));
    draw.drawLine(CPoint(4, 4), CPoint(60, 30));
    draw.drawLine(CPoint(4, 34), CPoint(60, 34));
    draw.setColor(rgb(200, 30, 30));
    draw.drawRect(CRect(70, 4, 40, 30));
    draw.setColor(rgb(30, 120, 200));
    draw.fillRect(CRect(74, 8, 32, 22));
    draw.setColor(rgb(20, 140, 60));
    draw.drawEllipse(CRect(116, 4, 36, 30), 2);
    draw.setColor(rgb(240, 180, 20));
    draw.fillEllipse(CRect(158, 4, 36, 30));

    draw.setFont(fonts->createFont(String("DejaVu Sans"), 20, 1, 1));
    draw.setColor(rgb(10, 10, 80));
    draw.drawText(CPoint(4, 40), String("Kiln Works"));
    draw.setOpacity(0.5);
    draw.setColor(rgb(160, 0, 0));
    draw.drawText(CPoint(110, 40), String("half"));
    draw.fillRect(CRect(150, 40, 40, 16));
    draw.setOpacity(1.0);

    const P<CRGBAImage> disc = makeAlphaDisc(32, rgb(220, 40, 160));
    draw.drawImage(CPoint(4, 64), *disc, nullptr);
    draw.drawScaledImage(CRect(40, 64, 48, 48), *disc, nullptr);
    draw.setOpacity(0.5);
    draw.drawImage(CPoint(92, 64), *disc, nullptr);
    draw.setOpacity(1.0);

    draw.pushClip(CRect(130, 64, 30, 30));
    draw.setColor(rgb(90, 20, 160));
    draw.fillEllipse(CRect(130, 64, 50, 50));
    draw.popClip();
    draw.setColor(rgb(0, 0, 0));
    draw.drawRect(CRect(129, 63, 32, 32));

    const P<CRGBAImage> ramp = makeRamp(256, rgb(40, 200, 255));
    draw.drawScaledImage(CRect(4, 120, 190, 12), *ramp, nullptr);

    draw.translate(CPoint(164, 100));
    draw.setColor(rgb(0, 100, 0));
    draw.drawTextBlock(CRect(0, 0, 34, 40), String("a b c d e"), 0.5, 0.0, true, nullptr, 1.0);
    draw.translate(CPoint(-164, -100));
}

void writeOpaquePng(IRGBAImage& image, const std::filesystem::path& path) {
    const CSize size = image.getSize();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.getPixels(), CAIRO_FORMAT_RGB24, size.width,
                                                                   size.height, image.getStride());
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("could not write " + path.string());
}

}  // namespace zimra::gui::test
