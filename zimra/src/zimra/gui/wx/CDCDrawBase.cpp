// The common base of the draw contexts over a Cairo context.
#include "zimra/gui/wx/CDCDrawBase.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "../TextUnits.h"
#include "CairoLayout.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/CTextTools.h"
#include "zimra/gui/imaging/COpacityFactorTable.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/CScalingImageScan.h"
#include "zimra/gui/wx/CFontFactory.h"
#include "zimra/gui/wx/IPangoFont.h"

namespace zimra::gui::wx {
namespace {

class CDCDrawBaseState : public CObject, public virtual CDCDrawBase::IDCDrawBaseState {
public:
    CDCDrawBaseState(uint32_t color, double nesting, double own, const P<IFont>& font, const CPoint& origin,
                     std::vector<CRect> clips)
        : color(color), nesting(nesting), own(own), font(font), origin(origin), clips(std::move(clips)) {}
    uint32_t getSavedColor() const override { return color; }
    double getSavedOpacityNesting() const override { return nesting; }
    double getSavedOpacityOwn() const override { return own; }
    P<IFont> getSavedFont() const override { return font; }
    CPoint getSavedOrigin() const override { return origin; }
    const std::vector<CRect>& getSavedClipStack() const override { return clips; }

private:
    uint32_t color;
    double nesting;
    double own;
    P<IFont> font;
    CPoint origin;
    std::vector<CRect> clips;
};

double clampUnit(double value) {
    if (!(value > 0.0))
        return 0.0;
    return value > 1.0 ? 1.0 : value;
}

CRect offsetRect(const CRect& rect, int32_t dx, int32_t dy) {
    return CRect(rect.x + dx, rect.y + dy, rect.width, rect.height);
}

// The points a line of the framework covers: both ends included, one point per step of the longer axis.
template <class Visit>
void walkLine(const CPoint& a, const CPoint& b, Visit visit) {
    const int32_t n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    const double sx = n == 0 ? 0.0 : static_cast<double>(b.x - a.x) / n;
    const double sy = n == 0 ? 0.0 : static_cast<double>(b.y - a.y) / n;
    for (int32_t i = 0; i <= n; ++i)
        visit(CPoint(static_cast<int32_t>(a.x + i * sx + 0.5), static_cast<int32_t>(a.y + i * sy + 0.5)));
}

// Premultiplied ARGB pixels of a scan's lines for Cairo, with the extra opacity folded in.
cairo_surface_t* premultipliedSurface(IImageScan& scan, int32_t start, int32_t width, int32_t height, bool opaque,
                                      int32_t alpha, double opacity) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int32_t* factors = COpacityFactorTable::get();
    for (int32_t row = 0; row < height; ++row) {
        if (!scan.nextLine())
            break;
        const auto* in = reinterpret_cast<const uint32_t*>(scan.getLine(0)) + start;
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = in[x];
            uint32_t a = opaque ? 255u : pixel >> 24;
            if (alpha != 255)
                a = static_cast<uint32_t>(a * opacity);
            const auto f = static_cast<uint32_t>(factors[a]);
            uint32_t result = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                result |= ((((pixel >> shift) & 0xFF) * f) >> 16) << shift;
            out[x] = result;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

CDCDrawBase::CDCDrawBase() = default;

CDCDrawBase::~CDCDrawBase() {
    if (context) {
        cairo_restore(context);
        if (ownsContext)
            cairo_destroy(context);
    }
}

void CDCDrawBase::attachContext(cairo_t* newContext, bool owns) {
    context = newContext;
    ownsContext = owns;
    cairo_save(context);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    const auto left = static_cast<int32_t>(std::floor(x1));
    const auto top = static_cast<int32_t>(std::floor(y1));
    CRect base(left, top, static_cast<int32_t>(std::ceil(x2)) - left, static_cast<int32_t>(std::ceil(y2)) - top);
    if (base.isEmpty())
        base = CRect();
    clipStack.assign(1, base);
    currentClip = base;
    color = 0;
    font = CFontFactory::getDefaultGuiFont();
    opacityNesting = 1.0;
    opacityOwn = 1.0;
    setEffectiveOpacity(1.0);
}

void CDCDrawBase::setColor(uint32_t newColor) {
    color = newColor & 0xFFFFFF;
}

void CDCDrawBase::setOpacity(double opacity) {
    opacityOwn = clampUnit(opacity);
    setEffectiveOpacity(opacityOwn * opacityNesting);
}

void CDCDrawBase::multiplyOpacity(double factor) {
    opacityNesting = clampUnit(opacityNesting * factor);
    setEffectiveOpacity(opacityOwn * opacityNesting);
}

void CDCDrawBase::setEffectiveOpacity(double opacity) {
    effectiveOpacity = opacity;
    opacityComplement = 1.0 - opacity;
    alpha = static_cast<int32_t>(opacity * 255);
    alphaComplement = 255 - alpha;
}

void CDCDrawBase::setFont(const P<IFont>& newFont) {
    if (!newFont) {
        font = CFontFactory::getDefaultGuiFont();
        return;
    }
    checkedCast<IPangoFont>(newFont.get());
    font = newFont;
}

void CDCDrawBase::translate(const CPoint& offset) {
    origin.x += offset.x;
    origin.y += offset.y;
}

void CDCDrawBase::pushClip(const CRect& rect) {
    const CRect clip = intersectRect(currentClip, offsetRect(rect, origin.x, origin.y));
    clipStack.push_back(clip);
    applyClip(clip);
}

void CDCDrawBase::popClip() {
    if (clipStack.size() < 2)
        return;
    clipStack.pop_back();
    applyClip(clipStack.back());
}

void CDCDrawBase::setClip(const CRect& rect) {
    if (clipStack.size() <= 1) {
        pushClip(rect);
        return;
    }
    const CRect clip = intersectRect(clipStack[clipStack.size() - 2], offsetRect(rect, origin.x, origin.y));
    clipStack.back() = clip;
    applyClip(clip);
}

CRect CDCDrawBase::getClip() {
    return offsetRect(clipStack.back(), -origin.x, -origin.y);
}

void CDCDrawBase::applyClip(const CRect& clip) {
    if (clip == currentClip)
        return;
    currentClip = clip;
    // Back to the context's own clipping, then narrowed: the save of attachContext holds it.
    cairo_restore(context);
    cairo_save(context);
    cairo_new_path(context);
    if (!clip.isEmpty())
        cairo_rectangle(context, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(context);
}

P<IDrawState> CDCDrawBase::saveState() {
    return create<CDCDrawBaseState>(color, opacityNesting, opacityOwn, font, origin, clipStack);
}

void CDCDrawBase::restoreState(const P<IDrawState>& state) {
    auto* saved = checkedCast<IDCDrawBaseState>(state.get());
    if (!saved)
        return;
    setColor(saved->getSavedColor());
    // The nesting factor is put back as it was saved: dividing by the current factor goes wrong when a nested
    // painter has brought it to 0.
    opacityNesting = 1.0;
    multiplyOpacity(saved->getSavedOpacityNesting());
    setOpacity(saved->getSavedOpacityOwn());
    setFont(saved->getSavedFont());
    const CPoint savedOrigin = saved->getSavedOrigin();
    translate(CPoint(savedOrigin.x - origin.x, savedOrigin.y - origin.y));
    clipStack = saved->getSavedClipStack();
    if (clipStack.empty())
        clipStack.push_back(CRect());
    applyClip(clipStack.back());
}

CSize CDCDrawBase::getTextExtent(const String& text) {
    CairoLayout layout(context, font.get(), text);
    int32_t width = 0;
    int32_t height = 0;
    layout.getSize(width, height);
    return CSize(width, height);
}

int32_t CDCDrawBase::getTextWidth(const String& text) {
    return getTextExtent(text).width;
}

bool CDCDrawBase::beginDirect(const CRect&) {
    return alpha == 255;
}

void CDCDrawBase::endDirect(const CRect&) {}

void CDCDrawBase::setSourceColor(double sourceOpacity) {
    cairo_set_source_rgba(context, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          ((color >> 16) & 0xFF) / 255.0, sourceOpacity);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
}

void CDCDrawBase::renderPoint(const CPoint& point, double sourceOpacity) {
    renderFill(CRect(point.x, point.y, 1, 1), sourceOpacity);
}

void CDCDrawBase::renderLine(const CPoint& from, const CPoint& to, double sourceOpacity) {
    // One path of pixel squares, filled once: the end point is drawn too and no pixel twice.
    cairo_new_path(context);
    walkLine(from, to, [&](const CPoint& p) {
        cairo_rectangle(context, p.x + origin.x, p.y + origin.y, 1, 1);
    });
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_WINDING);
    setSourceColor(sourceOpacity);
    cairo_fill(context);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_DEFAULT);
}

void CDCDrawBase::renderRect(const CRect& rect, double sourceOpacity) {
    if (rect.isEmpty())
        return;
    if (rect.width <= 2 || rect.height <= 2) {
        renderFill(rect, sourceOpacity);
        return;
    }
    cairo_new_path(context);
    cairo_rectangle(context, rect.x + origin.x, rect.y + origin.y, rect.width, rect.height);
    cairo_rectangle(context, rect.x + origin.x + 1, rect.y + origin.y + 1, rect.width - 2, rect.height - 2);
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
    setSourceColor(sourceOpacity);
    cairo_fill(context);
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_WINDING);
}

void CDCDrawBase::renderFill(const CRect& rect, double sourceOpacity) {
    if (rect.isEmpty())
        return;
    cairo_new_path(context);
    cairo_rectangle(context, rect.x + origin.x, rect.y + origin.y, rect.width, rect.height);
    setSourceColor(sourceOpacity);
    cairo_fill(context);
}

namespace {
void ellipsePath(cairo_t* context, double cx, double cy, double rx, double ry) {
    cairo_new_path(context);
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(context);
    cairo_translate(context, cx, cy);
    cairo_scale(context, rx, ry);
    cairo_arc(context, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(context);
}
}  // namespace

void CDCDrawBase::renderEllipse(const CRect& rect, int32_t penWidth, double sourceOpacity) {
    if (rect.isEmpty())
        return;
    const double pen = std::max(penWidth, 1);
    ellipsePath(context, rect.x + origin.x + rect.width / 2.0, rect.y + origin.y + rect.height / 2.0,
                (rect.width - pen) / 2.0, (rect.height - pen) / 2.0);
    cairo_set_line_width(context, pen);
    setSourceColor(sourceOpacity);
    cairo_stroke(context);
}

void CDCDrawBase::renderFillEllipse(const CRect& rect, double sourceOpacity) {
    if (rect.isEmpty())
        return;
    ellipsePath(context, rect.x + origin.x + rect.width / 2.0, rect.y + origin.y + rect.height / 2.0,
                rect.width / 2.0, rect.height / 2.0);
    setSourceColor(sourceOpacity);
    cairo_fill(context);
}

void CDCDrawBase::renderText(const CPoint& point, const String& text, double sourceOpacity) {
    CairoLayout layout(context, font.get(), text);
    setSourceColor(sourceOpacity);
    cairo_move_to(context, point.x + origin.x, point.y + origin.y);
    pango_cairo_show_layout(context, layout.get());
    cairo_new_path(context);
}

void CDCDrawBase::drawPoint(const CPoint& point) {
    if (alpha == 0)
        return;
    const CRect bounds(point.x, point.y, 1, 1);
    if (beginDirect(bounds)) {
        renderPoint(point, effectiveOpacity);
        endDirect(bounds);
    } else {
        drawPointBlended(point);
    }
}

void CDCDrawBase::drawLine(const CPoint& from, const CPoint& to) {
    if (alpha == 0)
        return;
    const CRect bounds(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x) + 1,
                       std::abs(to.y - from.y) + 1);
    if (beginDirect(bounds)) {
        renderLine(from, to, effectiveOpacity);
        endDirect(bounds);
    } else {
        drawLineBlended(from, to);
    }
}

void CDCDrawBase::drawRect(const CRect& rect) {
    if (alpha == 0)
        return;
    if (beginDirect(rect)) {
        renderRect(rect, effectiveOpacity);
        endDirect(rect);
    } else {
        drawRectBlended(rect);
    }
}

void CDCDrawBase::fillRect(const CRect& rect) {
    if (alpha == 0)
        return;
    if (beginDirect(rect)) {
        renderFill(rect, effectiveOpacity);
        endDirect(rect);
    } else {
        fillRectBlended(rect);
    }
}

void CDCDrawBase::drawEllipse(const CRect& rect, int32_t penWidth) {
    if (alpha == 0)
        return;
    if (beginDirect(rect)) {
        renderEllipse(rect, penWidth, effectiveOpacity);
        endDirect(rect);
    } else {
        drawEllipseBlended(rect, penWidth);
    }
}

void CDCDrawBase::fillEllipse(const CRect& rect) {
    if (alpha == 0)
        return;
    if (beginDirect(rect)) {
        renderFillEllipse(rect, effectiveOpacity);
        endDirect(rect);
    } else {
        fillEllipseBlended(rect);
    }
}

void CDCDrawBase::drawText(const CPoint& topLeft, const String& text) {
    if (alpha == 0)
        return;
    const CRect bounds(topLeft, getTextExtent(text));
    if (beginDirect(bounds)) {
        renderText(topLeft, text, effectiveOpacity);
        endDirect(bounds);
    } else {
        drawTextBlended(topLeft, text);
    }
}

void CDCDrawBase::drawAlignedText(const CRect& rect, const String& text, double horizontal, double vertical,
                                  bool clip) {
    const CSize extent = getTextExtent(text);
    const int32_t x = rect.x + static_cast<int32_t>((rect.width - extent.width) * horizontal);
    const int32_t y = rect.y + static_cast<int32_t>((rect.height - extent.height) * vertical);
    if (clip)
        pushClip(rect);
    try {
        drawText(CPoint(x, y), text);
    } catch (...) {
        if (clip)
            popClip();
        throw;
    }
    if (clip)
        popClip();
}

String CDCDrawBase::shortenText(const String& text, int32_t maximumWidth) {
    if (getTextWidth(text) <= maximumWidth)
        return text;
    const std::u16string units = toU16(text);
    if (units.empty())
        return text;
    const int32_t ellipsis = getTextWidth(String(u"\u2026"));
    for (size_t n = units.size(); n >= 1; --n) {
        const std::u16string head = units.substr(0, n);
        if (getTextWidth(fromU16(head)) + ellipsis < maximumWidth)
            return fromU16(head + u"\u2026");
    }
    return fromU16(units.substr(0, 1));
}

CSize CDCDrawBase::measureTextBlock(const String& text, int32_t maximumWidth, int32_t* lineCount,
                                    const ITextStyleRuns* runs, double lineSpacing) {
    CTextTools tools(*this);
    int32_t width = 0;
    int32_t height = 0;
    const int32_t lines = tools.measureTextBlock(text, runs, maximumWidth, width, lineSpacing, height);
    if (lineCount)
        *lineCount = lines;
    return CSize(width, height);
}

void CDCDrawBase::drawTextBlockDirect(const CRect& rect, const String& text, double horizontal, double vertical,
                                      bool clip, const ITextStyleRuns* runs, double lineSpacing) {
    CTextTools tools(*this);
    tools.drawTextBlock(*this, rect, text, runs, lineSpacing, horizontal, vertical, clip);
}

void CDCDrawBase::drawTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                                const ITextStyleRuns* runs, double lineSpacing) {
    if (alpha == 0)
        return;
    if (beginDirect(rect)) {
        drawTextBlockDirect(rect, text, horizontal, vertical, clip, runs, lineSpacing);
        endDirect(rect);
    } else {
        drawTextBlockBlended(rect, text, horizontal, vertical, clip, runs, lineSpacing);
    }
}

void CDCDrawBase::drawImage(const CPoint& point, IImage& image, const CRect* source) {
    if (alpha == 0)
        return;
    CRect src = source ? *source : CRect(CPoint(), image.getSize());
    src = intersectRect(src, CRect(CPoint(), image.getSize()));
    const CRect visible = offsetRect(currentClip, -origin.x, -origin.y);
    if (visible.isEmpty() || src.isEmpty())
        return;
    const CRect target = intersectRect(CRect(point, CSize(src.width, src.height)), visible);
    if (target.isEmpty())
        return;
    const CRect part(src.x + target.x - point.x, src.y + target.y - point.y, target.width, target.height);
    const P<IImageScan> scan = image.createScan(*CRGBAPixelFormat::createBGRA32(), &part);
    cairo_surface_t* surface =
        premultipliedSurface(*scan, 0, part.width, part.height, image.isOpaque(), alpha, effectiveOpacity);
    if (!surface)
        return;
    cairo_set_source_surface(context, surface, target.x + origin.x, target.y + origin.y);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    cairo_new_path(context);
    cairo_rectangle(context, target.x + origin.x, target.y + origin.y, target.width, target.height);
    cairo_fill(context);
    cairo_surface_destroy(surface);
}

void CDCDrawBase::drawScaledImage(const CRect& destination, IImage& image, const CRect* source) {
    const CRect src = source ? *source : CRect(CPoint(), image.getSize());
    if (src.width == destination.width && src.height == destination.height) {
        drawImage(CPoint(destination.x, destination.y), image, &src);
        return;
    }
    if (alpha == 0 || src.isEmpty() || destination.isEmpty())
        return;
    const CRect visible = offsetRect(currentClip, -origin.x, -origin.y);
    const CRect part = intersectRect(destination, visible);
    if (visible.isEmpty() || part.isEmpty())
        return;
    // Only the visible part of the destination is scaled and held: a huge destination under a small clip
    // costs what the clip shows.
    const P<IImageScan> sourceScan = image.createScan(*CRGBAPixelFormat::createBGRA32(), &src);
    CScalingImageScan scaled(sourceScan, destination.width, destination.height);
    scaled.skipLines(part.y - destination.y);
    cairo_surface_t* surface = premultipliedSurface(scaled, part.x - destination.x, part.width, part.height,
                                                    image.isOpaque(), alpha, effectiveOpacity);
    if (!surface)
        return;
    cairo_set_source_surface(context, surface, part.x + origin.x, part.y + origin.y);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    cairo_new_path(context);
    cairo_rectangle(context, part.x + origin.x, part.y + origin.y, part.width, part.height);
    cairo_fill(context);
    cairo_surface_destroy(surface);
}

void CDCDrawBase::drawIconBlended(const CPoint& point, IIcon& icon) {
    const std::vector<uint8_t>& pixels = icon.getPixels();
    const int32_t width = icon.getWidth();
    const int32_t height = icon.getHeight();
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4)
        return;
    // A view of the icon's own pixels: nothing is copied and nothing freed.
    auto view = create<CRGBAImage>(const_cast<uint8_t*>(pixels.data()), width, height,
                                   *CRGBAPixelFormat::createBGRA32(), width * 4, false);
    view->setOpaque(false);
    drawImage(point, *view, nullptr);
}

void CDCDrawBase::drawIcon(const CPoint& point, IIcon& icon) {
    if (alpha == 0)
        return;
    drawIconBlended(point, icon);
}

}  // namespace zimra::gui::wx
