// Reading an RGBA image's rows in place.
#include "zimra/gui/imaging/CRGBAImageScan.h"

#include "zimra/CInvalidArgError.h"
#include "zimra/Create.h"

namespace zimra::gui {

CRGBAImageScan::CRGBAImageScan(const P<IRGBAImage>& image, const CRect* area)
    : image(image),
      layout(RGBALayout::of(*image->getRGBAPixelFormat())),
      bytesPerPixel(layout.bytesPerPixel()),
      stride(image->getStride()) {
    const CSize size = image->getSize();
    rect = area ? *area : CRect(0, 0, size.width, size.height);
    lineLength = rect.width * bytesPerPixel;
    reset();
}

P<IPixelFormat> CRGBAImageScan::getPixelFormat() {
    return create<CRGBAPixelFormat>(layout);
}

const uint8_t* CRGBAImageScan::getLine(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(String(""), String(""));
    return line;
}

int32_t CRGBAImageScan::getLineLength(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(String(""), String(""));
    return lineLength;
}

bool CRGBAImageScan::nextLine() {
    if (index + 1 >= rect.height)
        return false;
    ++index;
    line += stride;
    return true;
}

int32_t CRGBAImageScan::skipLines(int32_t count) {
    if (count <= 0)
        return 0;
    if (static_cast<int64_t>(index) + count >= rect.height)
        count = rect.height - index - 1;
    if (count <= 0)
        return 0;
    line += static_cast<ptrdiff_t>(count) * stride;
    index += count;
    return count;
}

void CRGBAImageScan::reset() {
    index = -1;
    // One line before the first; the address is only formed by arithmetic, never read there.
    line = image->getPixels() + static_cast<ptrdiff_t>(stride) * (rect.y - 1) +
           static_cast<ptrdiff_t>(rect.x) * bytesPerPixel;
}

}  // namespace zimra::gui
