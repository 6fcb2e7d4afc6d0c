// The draw context over a Cairo context someone else made: a window's paint context, a printer page.
#pragma once

#include "zimra/gui/wx/CDCDrawBase.h"

class wxDC;

namespace zimra::gui::wx {

// Cairo composes partial opacity itself, so every primitive goes straight to the context; flush has nothing
// to hand on.
class CDCDraw : public CDCDrawBase {
public:
    // Holds a reference on the context for its own life.
    explicit CDCDraw(cairo_t* context);
    // The Cairo context behind a wx device context (GTK 3 draws every wx device context through Cairo).
    explicit CDCDraw(wxDC& dc);

protected:
    bool beginDirect(const CRect& bounds) override;
    void drawPointBlended(const CPoint& point) override;
    void drawLineBlended(const CPoint& from, const CPoint& to) override;
    void drawRectBlended(const CRect& rect) override;
    void fillRectBlended(const CRect& rect) override;
    void drawEllipseBlended(const CRect& rect, int32_t penWidth) override;
    void fillEllipseBlended(const CRect& rect) override;
    void drawTextBlended(const CPoint& point, const String& text) override;
    void drawTextBlockBlended(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                              const ITextStyleRuns* runs, double lineSpacing) override;
};

}  // namespace zimra::gui::wx
