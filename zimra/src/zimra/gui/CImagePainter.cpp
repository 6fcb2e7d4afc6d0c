// Paints an image into a rectangle of any size by the nine-part rule.
#include "zimra/gui/CImagePainter.h"

namespace zimra::gui {

void CImagePainter::paintWithMargins(IDraw& draw, const CRect& target, IImage& image, const ImageMargins& margins) {
    const CSize size = image.getSize();
    const int32_t iw = size.width;
    const int32_t ih = size.height;
    const int32_t x = target.x;
    const int32_t y = target.y;
    const int32_t w = target.width;
    const int32_t h = target.height;
    if (w == iw && h == ih) {
        draw.drawImage(CPoint(x, y), image, nullptr);
        return;
    }
    const int32_t l = margins.left;
    const int32_t t = margins.top;
    const int32_t r = margins.right;
    const int32_t b = margins.bottom;
    const int32_t cw = iw - l - r;
    const int32_t ch = ih - t - b;
    const int32_t dw = w - l - r;
    const int32_t dh = h - t - b;
    auto corner = [&](bool show, const CRect& source, const CPoint& at) {
        if (show)
            draw.drawImage(at, image, &source);
    };
    auto stretch = [&](bool show, const CRect& source, const CRect& into) {
        if (show)
            draw.drawScaledImage(into, image, &source);
    };
    corner(l > 0 && t > 0, CRect(0, 0, l, t), CPoint(x, y));
    corner(r > 0 && t > 0, CRect(iw - r, 0, r, t), CPoint(x + w - r, y));
    corner(r > 0 && b > 0, CRect(iw - r, ih - b, r, b), CPoint(x + w - r, y + h - b));
    corner(l > 0 && b > 0, CRect(0, ih - b, l, b), CPoint(x, y + h - b));
    stretch(l > 0 && ch > 0 && dh > 0, CRect(0, t, l, ch), CRect(x, y + t, l, dh));
    stretch(r > 0 && ch > 0 && dh > 0, CRect(iw - r, t, r, ch), CRect(x + w - r, y + t, r, dh));
    stretch(cw > 0 && t > 0 && dw > 0, CRect(l, 0, cw, t), CRect(x + l, y, dw, t));
    stretch(cw > 0 && b > 0 && dw > 0, CRect(l, ih - b, cw, b), CRect(x + l, y + h - b, dw, b));
    stretch(cw > 0 && ch > 0 && dw > 0 && dh > 0, CRect(l, t, cw, ch), CRect(x + l, y + t, dw, dh));
}

}  // namespace zimra::gui
