// The value class of RGBA pixel formats, and the formats the system builds.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/gui/imaging/IRGBAPixelFormat.h"

namespace zimra::gui {

// The plain numbers of an RGBA format, copied into images and scans so that their pixel loops never call
// through an interface.
struct RGBALayout {
    int32_t bitsPerPixel = 0;
    int32_t bits[4] = {0, 0, 0, 0};     // red, green, blue, alpha
    int32_t offsets[4] = {0, 0, 0, 0};

    int32_t bytesPerPixel() const { return (bitsPerPixel + 7) / 8; }
    bool operator==(const RGBALayout&) const = default;
    // 1 to 32 bits per pixel, channels of at most 8 bits lying inside the pixel.
    bool isUsable() const;
    static RGBALayout of(const IRGBAPixelFormat& format);
};

class CRGBAPixelFormat : public CObject, public virtual IRGBAPixelFormat {
public:
    // All zero.
    CRGBAPixelFormat() = default;
    CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redOffset, int32_t greenBits,
                     int32_t greenOffset, int32_t blueBits, int32_t blueOffset, int32_t alphaBits,
                     int32_t alphaOffset);
    explicit CRGBAPixelFormat(const IRGBAPixelFormat& other) : layout(RGBALayout::of(other)) {}
    explicit CRGBAPixelFormat(const RGBALayout& layout) : layout(layout) {}

    int32_t getBitsPerPixel() const override { return layout.bitsPerPixel; }
    int32_t getRedBits() const override { return layout.bits[kRed]; }
    int32_t getGreenBits() const override { return layout.bits[kGreen]; }
    int32_t getBlueBits() const override { return layout.bits[kBlue]; }
    int32_t getAlphaBits() const override { return layout.bits[kAlpha]; }
    int32_t getRedOffset() const override { return layout.offsets[kRed]; }
    int32_t getGreenOffset() const override { return layout.offsets[kGreen]; }
    int32_t getBlueOffset() const override { return layout.offsets[kBlue]; }
    int32_t getAlphaOffset() const override { return layout.offsets[kAlpha]; }
    int32_t getChannelBits(int32_t channel) const override;
    int32_t getChannelOffset(int32_t channel) const override;

    // "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)".
    String toString() const override;

    // True when `other` is an RGBA pixel format with the same numbers.
    bool equals(const IBase* other) const;
    bool notEquals(const IBase* other) const { return !equals(other); }

    const RGBALayout& getLayout() const { return layout; }

    // Bytes B, G, R, A in memory: DIB sections, back buffers, BMP files.
    static P<CRGBAPixelFormat> createBGRA32();
    // The same without alpha, for opaque sources.
    static P<CRGBAPixelFormat> createBGRX32();
    // Bytes R, G, B, A in memory: decoded files, scaling scans.
    static P<CRGBAPixelFormat> createRGBA32();
    // Bytes R, G, B: opaque sources of scaling scans.
    static P<CRGBAPixelFormat> createRGB24();

private:
    RGBALayout layout;
};

}  // namespace zimra::gui
