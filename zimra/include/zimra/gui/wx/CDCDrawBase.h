// The common base of the draw contexts over a Cairo context: colour, opacity, font, origin, the clip stack
// and saved states, text measuring and the primitives drawn straight onto the context.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/gui/IDrawState.h"
#include "zimra/gui/wx/ICairoDraw.h"

namespace zimra::gui::wx {

// Every primitive first asks beginDirect whether the context itself may draw it; if not, the blended variant
// of the subclass draws it. Coordinates are logical (origin added); the clip stack holds device rectangles,
// entry 0 being the context's own clip when it was attached.
class CDCDrawBase : public CObject, public virtual ICairoDraw {
public:
    class IDCDrawBaseState : public virtual IDrawState {
    public:
        virtual uint32_t getSavedColor() const = 0;
        virtual double getSavedOpacityNesting() const = 0;
        virtual double getSavedOpacityOwn() const = 0;
        virtual P<IFont> getSavedFont() const = 0;
        virtual CPoint getSavedOrigin() const = 0;
        virtual const std::vector<CRect>& getSavedClipStack() const = 0;
    };

    ~CDCDrawBase() override;
    CDCDrawBase(const CDCDrawBase&) = delete;
    CDCDrawBase& operator=(const CDCDrawBase&) = delete;

    void setColor(uint32_t color) override;
    uint32_t getColor() override { return color; }
    void setOpacity(double opacity) override;
    double getOpacity() override { return opacityOwn; }
    void multiplyOpacity(double factor) override;
    void setFont(const P<IFont>& font) override;
    P<IFont> getFont() override { return font; }
    void translate(const CPoint& offset) override;
    void pushClip(const CRect& rect) override;
    void popClip() override;
    void setClip(const CRect& rect) override;
    CRect getClip() override;
    P<IDrawState> saveState() override;
    void restoreState(const P<IDrawState>& state) override;
    int32_t getTextWidth(const String& text) override;
    CSize getTextExtent(const String& text) override;
    void drawPoint(const CPoint& point) override;
    void drawLine(const CPoint& from, const CPoint& to) override;
    void drawRect(const CRect& rect) override;
    void fillRect(const CRect& rect) override;
    void drawEllipse(const CRect& rect, int32_t penWidth) override;
    void fillEllipse(const CRect& rect) override;
    void drawText(const CPoint& topLeft, const String& text) override;
    void drawAlignedText(const CRect& rect, const String& text, double horizontal, double vertical,
                         bool clip) override;
    String shortenText(const String& text, int32_t maximumWidth) override;
    CSize measureTextBlock(const String& text, int32_t maximumWidth, int32_t* lineCount, const ITextStyleRuns* runs,
                           double lineSpacing) override;
    void drawTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                       const ITextStyleRuns* runs, double lineSpacing) override;
    void drawImage(const CPoint& point, IImage& image, const CRect* source) override;
    void drawScaledImage(const CRect& destination, IImage& image, const CRect* source) override;
    void drawIcon(const CPoint& point, IIcon& icon) override;
    void flush() override {}

    cairo_t* getContext() override { return context; }
    double getEffectiveOpacity() const { return effectiveOpacity; }
    int32_t getAlpha() const { return alpha; }
    CPoint getOrigin() const { return origin; }

protected:
    CDCDrawBase();

    // Takes the context's own clip as the base clip; an owned context is destroyed with this object.
    void attachContext(cairo_t* context, bool ownsContext);

    virtual void drawIconBlended(const CPoint& point, IIcon& icon);
    virtual void drawPointBlended(const CPoint& point) = 0;
    virtual void drawLineBlended(const CPoint& from, const CPoint& to) = 0;
    virtual void drawRectBlended(const CRect& rect) = 0;
    virtual void fillRectBlended(const CRect& rect) = 0;
    virtual void drawEllipseBlended(const CRect& rect, int32_t penWidth) = 0;
    virtual void fillEllipseBlended(const CRect& rect) = 0;
    virtual void drawTextBlended(const CPoint& point, const String& text) = 0;
    virtual void drawTextBlockBlended(const CRect& rect, const String& text, double horizontal, double vertical,
                                      bool clip, const ITextStyleRuns* runs, double lineSpacing) = 0;
    virtual void setEffectiveOpacity(double opacity);
    virtual void applyClip(const CRect& clip);
    virtual bool beginDirect(const CRect& bounds);
    virtual void endDirect(const CRect& bounds);

    // The primitives as the Cairo context draws them, at the source opacity given (1 for direct drawing).
    void renderPoint(const CPoint& point, double sourceOpacity);
    void renderLine(const CPoint& from, const CPoint& to, double sourceOpacity);
    void renderRect(const CRect& rect, double sourceOpacity);
    void renderFill(const CRect& rect, double sourceOpacity);
    void renderEllipse(const CRect& rect, int32_t penWidth, double sourceOpacity);
    void renderFillEllipse(const CRect& rect, double sourceOpacity);
    void renderText(const CPoint& point, const String& text, double sourceOpacity);
    void drawTextBlockDirect(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                             const ITextStyleRuns* runs, double lineSpacing);

    const CRect& getBaseClip() const { return clipStack.front(); }
    const CRect& getCurrentClip() const { return currentClip; }
    const std::vector<CRect>& getClipStack() const { return clipStack; }
    double getOpacityNesting() const { return opacityNesting; }
    double getOpacityOwn() const { return opacityOwn; }
    // The part of the device a primitive may touch: the current clip.
    CRect deviceClip() const { return currentClip; }

private:
    void setSourceColor(double sourceOpacity);
    void markDrawn();

    cairo_t* context = nullptr;
    bool ownsContext = false;
    uint32_t color = 0;
    double opacityNesting = 1.0;
    double opacityOwn = 1.0;
    P<IFont> font;
    CPoint origin;
    double effectiveOpacity = 1.0;
    double opacityComplement = 0.0;
    int32_t alpha = 255;
    int32_t alphaComplement = 0;
    std::vector<CRect> clipStack;
    CRect currentClip;
};

}  // namespace zimra::gui::wx
