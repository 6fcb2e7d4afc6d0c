// A pixel format of up to four channels (red, green, blue, alpha) packed into one little-endian value.
#pragma once

#include <cstdint>

#include "zimra/gui/imaging/IPixelFormat.h"

namespace zimra::gui {

// Channel numbers: 0 red, 1 green, 2 blue, 3 alpha. A channel of 0 bits is absent; channels have at most 8
// bits, and nothing is premultiplied.
class IRGBAPixelFormat : public virtual IPixelFormat {
public:
    static constexpr int32_t kRed = 0;
    static constexpr int32_t kGreen = 1;
    static constexpr int32_t kBlue = 2;
    static constexpr int32_t kAlpha = 3;

    virtual int32_t getBitsPerPixel() const = 0;
    virtual int32_t getRedBits() const = 0;
    virtual int32_t getGreenBits() const = 0;
    virtual int32_t getBlueBits() const = 0;
    virtual int32_t getAlphaBits() const = 0;
    virtual int32_t getRedOffset() const = 0;
    virtual int32_t getGreenOffset() const = 0;
    virtual int32_t getBlueOffset() const = 0;
    virtual int32_t getAlphaOffset() const = 0;
    // Channels outside 0..3 answer 0.
    virtual int32_t getChannelBits(int32_t channel) const = 0;
    virtual int32_t getChannelOffset(int32_t channel) const = 0;
};

}  // namespace zimra::gui
