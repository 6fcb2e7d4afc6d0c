// The draw context over a Cairo context someone else made.
#include "zimra/gui/wx/CDCDraw.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>

#include "zimra/CError.h"

namespace zimra::gui::wx {
namespace {

cairo_t* cairoOf(wxDC& dc) {
    void* native = nullptr;
    if (wxGraphicsContext* graphics = dc.GetGraphicsContext())
        native = graphics->GetNativeContext();
    if (!native)
        native = dc.GetHandle();
    if (!native)
        throw CError(String("The device context has no Cairo context to draw on."), String(""));
    return static_cast<cairo_t*>(native);
}

}  // namespace

CDCDraw::CDCDraw(cairo_t* context) {
    attachContext(cairo_reference(context), true);
}

CDCDraw::CDCDraw(wxDC& dc) {
    attachContext(cairo_reference(cairoOf(dc)), true);
}

bool CDCDraw::beginDirect(const CRect&) {
    return true;
}

void CDCDraw::drawPointBlended(const CPoint& point) {
    renderPoint(point, getEffectiveOpacity());
}

void CDCDraw::drawLineBlended(const CPoint& from, const CPoint& to) {
    renderLine(from, to, getEffectiveOpacity());
}

void CDCDraw::drawRectBlended(const CRect& rect) {
    renderRect(rect, getEffectiveOpacity());
}

void CDCDraw::fillRectBlended(const CRect& rect) {
    renderFill(rect, getEffectiveOpacity());
}

void CDCDraw::drawEllipseBlended(const CRect& rect, int32_t penWidth) {
    renderEllipse(rect, penWidth, getEffectiveOpacity());
}

void CDCDraw::fillEllipseBlended(const CRect& rect) {
    renderFillEllipse(rect, getEffectiveOpacity());
}

void CDCDraw::drawTextBlended(const CPoint& point, const String& text) {
    renderText(point, text, getEffectiveOpacity());
}

void CDCDraw::drawTextBlockBlended(const CRect& rect, const String& text, double horizontal, double vertical,
                                   bool clip, const ITextStyleRuns* runs, double lineSpacing) {
    drawTextBlockDirect(rect, text, horizontal, vertical, clip, runs, lineSpacing);
}

}  // namespace zimra::gui::wx
