// An image whose pixels lie in memory in an RGBA pixel format, row by row with a signed stride.
#pragma once

#include <cstdint>

#include "zimra/P.h"
#include "zimra/gui/imaging/IImage.h"
#include "zimra/gui/imaging/IRGBAPixelFormat.h"

namespace zimra::gui {

// Colours are COLORREF values (red in bits 0-7, green 8-15, blue 16-23); opacities are 0..1 (values
// outside are taken as the nearer end).
class IRGBAImage : public virtual IImage {
public:
    static constexpr int32_t kScaleNearest = 0;
    static constexpr int32_t kScaleBilinear = 1;
    static constexpr int32_t kScaleFiltered = 2;

    virtual P<IRGBAPixelFormat> getRGBAPixelFormat() const = 0;
    // The start of the pixel memory block (not row 0 when the stride is negative).
    virtual uint8_t* getBuffer() = 0;
    virtual const uint8_t* getBuffer() const = 0;
    virtual int32_t getBufferSize() const = 0;
    virtual void fill(uint32_t color, double opacity) = 0;
    // Changes only the alpha bits of every pixel.
    virtual void setAlpha(double opacity) = 0;
    // Row 0, the top row.
    virtual uint8_t* getPixels() = 0;
    virtual const uint8_t* getPixels() const = 0;
    virtual void setOpaque(bool opaque) = 0;
    // Opaque exactly when every pixel's alpha bits are all set (always, without alpha).
    virtual void updateOpaque() = 0;
    virtual int32_t getStride() const = 0;
    virtual void flipHorizontally() = 0;
    // Constant time: only row 0 and the stride's sign change.
    virtual void flipVertically() = 0;
    // Resamples in place to the new size (mode 0 nearest, 1 bilinear, 2 filtered); 32-bit pixels only. A bad
    // mode raises CError "unknown scaling mode", another pixel size CInvalidArgError, both before anything
    // changes.
    virtual void scale(int32_t width, int32_t height, int32_t mode) = 0;
};

}  // namespace zimra::gui
