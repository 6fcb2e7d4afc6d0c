// The off-screen draw context: its target is an RGBA image of its own (bytes B, G, R, A, straight alpha),
// drawn by Cairo where the image is opaque and the opacity full, and in software otherwise.
#pragma once

#include "zimra/gui/IImageDraw.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/wx/CDCDrawBase.h"

namespace zimra::gui::wx {

// A new context is opaque black. Because the straight drawing path writes no meaningful alpha, every pixel it
// touches is made opaque afterwards; images with alpha and partial opacity take the software path, which
// keeps the alpha channel right. Sizes below 1 become 1: no zero-size bitmap is ever made.
class CDIBDraw : public CDCDrawBase, public virtual IImageDraw {
public:
    CDIBDraw(int32_t width, int32_t height);
    ~CDIBDraw() override;

    P<IRGBAImage> getImage() override { return image; }
    CSize getSize() const { return size; }

    void drawImage(const CPoint& point, IImage& source, const CRect* sourceRect) override;
    void drawScaledImage(const CRect& destination, IImage& source, const CRect* sourceRect) override;

protected:
    bool beginDirect(const CRect& bounds) override;
    void endDirect(const CRect& bounds) override;
    void drawPointBlended(const CPoint& point) override;
    void drawLineBlended(const CPoint& from, const CPoint& to) override;
    void drawRectBlended(const CRect& rect) override;
    void fillRectBlended(const CRect& rect) override;
    void drawEllipseBlended(const CRect& rect, int32_t penWidth) override;
    void fillEllipseBlended(const CRect& rect) override;
    void drawTextBlended(const CPoint& point, const String& text) override;
    void drawTextBlockBlended(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                              const ITextStyleRuns* runs, double lineSpacing) override;

private:
    enum class MaskMode { Smooth, Hard };
    // Renders a primitive opaque into the scratch context over a colour unlike the drawing colour, turns the
    // difference into coverage and composites that once, with the opacity.
    template <class Render>
    void drawThroughMask(const CRect& bounds, MaskMode mode, Render render);
    // The part of the image a software primitive may touch: image and current clip.
    CRect writableArea() const;
    void blendPixel(uint32_t* pixel) const;

    P<CRGBAImage> image;
    cairo_surface_t* surface = nullptr;
    CSize size;
    P<CDIBDraw> scratch;
};

}  // namespace zimra::gui::wx
