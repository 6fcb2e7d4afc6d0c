// The off-screen draw context over an RGBA image of its own.
#include "zimra/gui/wx/CDIBDraw.h"

#include <cairo.h>

#include <algorithm>

#include "zimra/Create.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/CScalingImageScan.h"
#include "zimra/gui/imaging/RowCompositing.h"

namespace zimra::gui::wx {
namespace {

uint32_t* pixelAt(IRGBAImage& image, int32_t x, int32_t y) {
    return reinterpret_cast<uint32_t*>(image.getPixels() + static_cast<ptrdiff_t>(y) * image.getStride()) + x;
}

CRect shifted(const CRect& rect, const CPoint& by) {
    return CRect(rect.x + by.x, rect.y + by.y, rect.width, rect.height);
}

}  // namespace

CDIBDraw::CDIBDraw(int32_t width, int32_t height) : size(std::max(width, 1), std::max(height, 1)) {
    image = create<CRGBAImage>(size.width, size.height, *CRGBAPixelFormat::createBGRA32());
    image->fill(0, 1.0);
    image->setOpaque(true);
    surface = cairo_image_surface_create_for_data(image->getPixels(), CAIRO_FORMAT_ARGB32, size.width, size.height,
                                                  image->getStride());
    attachContext(cairo_create(surface), true);
}

CDIBDraw::~CDIBDraw() {
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

CRect CDIBDraw::writableArea() const {
    return intersectRect(CRect(CPoint(), size), deviceClip());
}

bool CDIBDraw::beginDirect(const CRect&) {
    if (!image->isOpaque() || getAlpha() != 255)
        return false;
    cairo_surface_mark_dirty(surface);
    return true;
}

void CDIBDraw::endDirect(const CRect& bounds) {
    cairo_surface_flush(surface);
    const CRect area = intersectRect(shifted(bounds, getOrigin()), CRect(CPoint(), size));
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        uint32_t* row = pixelAt(*image, area.x, y);
        for (int32_t x = 0; x < area.width; ++x)
            row[x] |= 0xFF000000u;
    }
}

void CDIBDraw::blendPixel(uint32_t* pixel) const {
    const double op = getEffectiveOpacity();
    const double keep = 1.0 - op;
    const uint32_t color = const_cast<CDIBDraw*>(this)->getColor();
    // The colour is COLORREF (red low); the pixel is B, G, R, A in memory.
    const uint32_t blue = (color >> 16) & 0xFF;
    const uint32_t green = (color >> 8) & 0xFF;
    const uint32_t red = color & 0xFF;
    const uint32_t value = *pixel;
    const auto mix = [&](uint32_t source, uint32_t destination) {
        return static_cast<uint32_t>(source * op + destination * keep) & 0xFF;
    };
    *pixel = (value & 0xFF000000u) | (mix(red, (value >> 16) & 0xFF) << 16) | (mix(green, (value >> 8) & 0xFF) << 8) |
             mix(blue, value & 0xFF);
}

void CDIBDraw::drawPointBlended(const CPoint& point) {
    // Only where the clip lets drawing through: a blended point outside it is not drawn.
    const CPoint device(point.x + getOrigin().x, point.y + getOrigin().y);
    const CRect area = writableArea();
    if (device.x < area.x || device.y < area.y || device.x >= area.right() || device.y >= area.bottom())
        return;
    cairo_surface_flush(surface);
    blendPixel(pixelAt(*image, device.x, device.y));
    cairo_surface_mark_dirty(surface);
}

void CDIBDraw::drawLineBlended(const CPoint& from, const CPoint& to) {
    const int32_t n = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    const double sx = n == 0 ? 0.0 : static_cast<double>(to.x - from.x) / n;
    const double sy = n == 0 ? 0.0 : static_cast<double>(to.y - from.y) / n;
    for (int32_t i = 0; i <= n; ++i)
        drawPoint(CPoint(static_cast<int32_t>(from.x + i * sx + 0.5), static_cast<int32_t>(from.y + i * sy + 0.5)));
}

void CDIBDraw::drawRectBlended(const CRect& r) {
    if (r.isEmpty())
        return;
    drawLineBlended(CPoint(r.x, r.y), CPoint(r.x + r.width - 1, r.y));
    drawLineBlended(CPoint(r.x, r.y + r.height - 1), CPoint(r.x + r.width - 1, r.y + r.height - 1));
    if (r.height >= 3) {
        drawLineBlended(CPoint(r.x, r.y + 1), CPoint(r.x, r.y + r.height - 2));
        drawLineBlended(CPoint(r.x + r.width - 1, r.y + 1), CPoint(r.x + r.width - 1, r.y + r.height - 2));
    }
}

void CDIBDraw::fillRectBlended(const CRect& rect) {
    // Cut to the clip as well as to the image: blended fills never reach outside the clip.
    const CRect area = intersectRect(shifted(rect, getOrigin()), writableArea());
    if (area.isEmpty())
        return;
    cairo_surface_flush(surface);
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        uint32_t* row = pixelAt(*image, area.x, y);
        for (int32_t x = 0; x < area.width; ++x)
            blendPixel(row + x);
    }
    cairo_surface_mark_dirty(surface);
}

template <class Render>
void CDIBDraw::drawThroughMask(const CRect& bounds, MaskMode mode, Render render) {
    const CPoint origin = getOrigin();
    const CRect visible = intersectRect(shifted(bounds, origin), writableArea());
    if (visible.isEmpty())
        return;
    if (!scratch)
        scratch = create<CDIBDraw>(size.width, size.height);
    const uint32_t color = getColor();
    uint32_t background = 0;
    for (int shift = 0; shift < 24; shift += 8)
        background |= (((color >> shift) & 0xFF) < 128 ? 0xFFu : 0u) << shift;
    // The scratch must render straight (opaque, full opacity) every time, whatever the last mask left.
    scratch->image->setOpaque(true);
    const P<IDrawState> fresh = scratch->saveState();
    const CRect local(visible.x - origin.x, visible.y - origin.y, visible.width, visible.height);
    scratch->setOpacity(1.0);
    scratch->multiplyOpacity(1.0);
    scratch->translate(origin);
    scratch->setColor(background);
    scratch->fillRect(local);
    scratch->pushClip(local);
    scratch->setColor(color);
    scratch->setFont(getFont());
    try {
        render(*scratch);
    } catch (...) {
        scratch->restoreState(fresh);
        throw;
    }
    cairo_surface_flush(scratch->surface);
    const uint32_t blue = (color >> 16) & 0xFF;
    const uint32_t empty = blue >= 128 ? 0u : 255u;
    for (int32_t y = visible.y; y < visible.y + visible.height; ++y) {
        uint32_t* row = pixelAt(*scratch->image, visible.x, y);
        for (int32_t x = 0; x < visible.width; ++x) {
            const uint32_t value = row[x];
            const uint32_t s = value & 0xFF;
            if (mode == MaskMode::Hard) {
                row[x] = (value & 0xFFFFFFu) | (s != empty ? 0xFF000000u : 0u);
                continue;
            }
            uint32_t coverage = 0;
            if (s != empty) {
                const double a = 255.0 / (static_cast<double>(blue) - empty) * (static_cast<double>(s) - empty);
                coverage = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(a), 0, 255));
            }
            row[x] = (coverage << 24) | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
        }
    }
    scratch->restoreState(fresh);
    scratch->image->setOpaque(false);
    drawImage(CPoint(local.x, local.y), *scratch->image, &visible);
    scratch->image->setOpaque(true);
}

void CDIBDraw::drawEllipseBlended(const CRect& rect, int32_t penWidth) {
    drawThroughMask(rect, MaskMode::Hard, [&](CDIBDraw& target) { target.drawEllipse(rect, penWidth); });
}

void CDIBDraw::fillEllipseBlended(const CRect& rect) {
    drawThroughMask(rect, MaskMode::Hard, [&](CDIBDraw& target) { target.fillEllipse(rect); });
}

void CDIBDraw::drawTextBlended(const CPoint& point, const String& text) {
    const CRect bounds(point, getTextExtent(text));
    drawThroughMask(bounds, MaskMode::Smooth, [&](CDIBDraw& target) { target.drawText(point, text); });
}

void CDIBDraw::drawTextBlockBlended(const CRect& rect, const String& text, double horizontal, double vertical,
                                    bool clip, const ITextStyleRuns* runs, double lineSpacing) {
    drawThroughMask(rect, MaskMode::Smooth, [&](CDIBDraw& target) {
        target.drawTextBlock(rect, text, horizontal, vertical, clip, runs, lineSpacing);
    });
}

void CDIBDraw::drawImage(const CPoint& point, IImage& source, const CRect* sourceRect) {
    if (getAlpha() == 0)
        return;
    const CRect whole(CPoint(), source.getSize());
    const CRect src = intersectRect(sourceRect ? *sourceRect : whole, whole);
    if (src.isEmpty())
        return;
    const CPoint origin = getOrigin();
    const CRect target =
        intersectRect(CRect(CPoint(point.x + origin.x, point.y + origin.y), CSize(src.width, src.height)),
                      writableArea());
    if (target.isEmpty())
        return;
    const CRect part(src.x + target.x - point.x - origin.x, src.y + target.y - point.y - origin.y, target.width,
                     target.height);
    const P<IImageScan> scan = source.createScan(*CRGBAPixelFormat::createBGRA32(), &part);
    cairo_surface_flush(surface);
    compositeRows(pixelAt(*image, target.x, target.y), image->getStride(), *scan, 0, target.width, target.height,
                  getEffectiveOpacity(), image->isOpaque(), source.isOpaque());
    cairo_surface_mark_dirty(surface);
}

void CDIBDraw::drawScaledImage(const CRect& destination, IImage& source, const CRect* sourceRect) {
    const CRect whole(CPoint(), source.getSize());
    const CRect src = intersectRect(sourceRect ? *sourceRect : whole, whole);
    if (src.width == destination.width && src.height == destination.height) {
        drawImage(CPoint(destination.x, destination.y), source, &src);
        return;
    }
    if (getAlpha() == 0 || src.isEmpty() || destination.isEmpty())
        return;
    const CRect device = shifted(destination, getOrigin());
    const CRect part = intersectRect(device, writableArea());
    if (part.isEmpty())
        return;
    CScalingImageScan scaled(source.createScan(*CRGBAPixelFormat::createBGRA32(), &src), destination.width,
                             destination.height);
    scaled.skipLines(part.y - device.y);
    cairo_surface_flush(surface);
    compositeRows(pixelAt(*image, part.x, part.y), image->getStride(), scaled, part.x - device.x, part.width,
                  part.height, getEffectiveOpacity(), image->isOpaque(), source.isOpaque());
    cairo_surface_mark_dirty(surface);
}

}  // namespace zimra::gui::wx
