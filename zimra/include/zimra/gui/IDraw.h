// The one interface every window, painted control, skin and animation draws through.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/CRect.h"
#include "zimra/CSize.h"
#include "zimra/IBase.h"
#include "zimra/IIcon.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/gui/IDrawState.h"
#include "zimra/gui/IFont.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

class ITextStyleRuns;

// Coordinates are logical: translate moves the origin, and the top of the clip stack limits all drawing.
// Colours are COLORREF values (red in bits 0-7); the colour set is used by every later primitive, and the
// opacity (0..1) applies to every primitive and image. saveState/restoreState bracket painting so that colour,
// opacities, font, origin and clip stack come back as they were. Source rectangles are optional (null: the
// whole image).
class IDraw : public virtual IBase {
public:
    virtual void setColor(uint32_t color) = 0;
    virtual uint32_t getColor() = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() = 0;
    virtual void multiplyOpacity(double factor) = 0;
    virtual void setFont(const P<IFont>& font) = 0;
    virtual P<IFont> getFont() = 0;
    virtual void translate(const CPoint& offset) = 0;
    virtual void pushClip(const CRect& rect) = 0;
    virtual void popClip() = 0;
    virtual void setClip(const CRect& rect) = 0;
    virtual CRect getClip() = 0;
    virtual P<IDrawState> saveState() = 0;
    virtual void restoreState(const P<IDrawState>& state) = 0;
    virtual int32_t getTextWidth(const String& text) = 0;
    virtual CSize getTextExtent(const String& text) = 0;
    virtual void drawPoint(const CPoint& point) = 0;
    virtual void drawLine(const CPoint& from, const CPoint& to) = 0;
    virtual void drawRect(const CRect& rect) = 0;
    virtual void fillRect(const CRect& rect) = 0;
    virtual void drawEllipse(const CRect& rect, int32_t penWidth) = 0;
    virtual void fillEllipse(const CRect& rect) = 0;
    virtual void drawText(const CPoint& topLeft, const String& text) = 0;
    // The fractions place the text inside the rectangle: 0 left or top, 1 right or bottom.
    virtual void drawAlignedText(const CRect& rect, const String& text, double horizontal, double vertical,
                                 bool clip) = 0;
    virtual String shortenText(const String& text, int32_t maximumWidth) = 0;
    virtual CSize measureTextBlock(const String& text, int32_t maximumWidth, int32_t* lineCount,
                                   const ITextStyleRuns* runs, double lineSpacing) = 0;
    virtual void drawTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                               const ITextStyleRuns* runs, double lineSpacing) = 0;
    virtual void drawImage(const CPoint& point, IImage& image, const CRect* source) = 0;
    virtual void drawScaledImage(const CRect& destination, IImage& image, const CRect* source) = 0;
    virtual void drawIcon(const CPoint& point, IIcon& icon) = 0;
    // Hands pending off-screen drawing to the real target; nothing for a context without such a buffer.
    virtual void flush() = 0;
};

}  // namespace zimra::gui
