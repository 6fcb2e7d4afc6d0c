// RGBA pixel formats: their numbers, text, comparison and the standard formats.
#include "zimra/gui/imaging/CRGBAPixelFormat.h"

#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra::gui {

bool RGBALayout::isUsable() const {
    if (bitsPerPixel < 1 || bitsPerPixel > 32)
        return false;
    for (int c = 0; c < 4; ++c) {
        if (bits[c] < 0 || bits[c] > 8)
            return false;
        if (bits[c] > 0 && (offsets[c] < 0 || offsets[c] + bits[c] > bytesPerPixel() * 8))
            return false;
    }
    return true;
}

RGBALayout RGBALayout::of(const IRGBAPixelFormat& format) {
    RGBALayout layout;
    layout.bitsPerPixel = format.getBitsPerPixel();
    for (int32_t c = 0; c < 4; ++c) {
        layout.bits[c] = format.getChannelBits(c);
        layout.offsets[c] = format.getChannelOffset(c);
    }
    return layout;
}

CRGBAPixelFormat::CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redOffset, int32_t greenBits,
                                   int32_t greenOffset, int32_t blueBits, int32_t blueOffset, int32_t alphaBits,
                                   int32_t alphaOffset) {
    layout.bitsPerPixel = bitsPerPixel;
    layout.bits[kRed] = redBits;
    layout.offsets[kRed] = redOffset;
    layout.bits[kGreen] = greenBits;
    layout.offsets[kGreen] = greenOffset;
    layout.bits[kBlue] = blueBits;
    layout.offsets[kBlue] = blueOffset;
    layout.bits[kAlpha] = alphaBits;
    layout.offsets[kAlpha] = alphaOffset;
}

int32_t CRGBAPixelFormat::getChannelBits(int32_t channel) const {
    return channel >= 0 && channel < 4 ? layout.bits[channel] : 0;
}

int32_t CRGBAPixelFormat::getChannelOffset(int32_t channel) const {
    return channel >= 0 && channel < 4 ? layout.offsets[channel] : 0;
}

String CRGBAPixelFormat::toString() const {
    const auto n = [](int32_t value) { return String::fromInt(value); };
    return String("RGBA pixel format (bpp: ") + n(layout.bitsPerPixel) + String(", r: ") + n(layout.bits[kRed]) +
           String(" bits at ") + n(layout.offsets[kRed]) + String(", g:") + n(layout.bits[kGreen]) +
           String(" bits at ") + n(layout.offsets[kGreen]) + String(", b:") + n(layout.bits[kBlue]) +
           String(" bits at ") + n(layout.offsets[kBlue]) + String(", a:") + n(layout.bits[kAlpha]) +
           String(" bits at ") + n(layout.offsets[kAlpha]) + String(")");
}

bool CRGBAPixelFormat::equals(const IBase* other) const {
    const IRGBAPixelFormat* format = cast<IRGBAPixelFormat>(other);
    return format && RGBALayout::of(*format) == layout;
}

P<CRGBAPixelFormat> CRGBAPixelFormat::createBGRA32() {
    return create<CRGBAPixelFormat>(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

P<CRGBAPixelFormat> CRGBAPixelFormat::createBGRX32() {
    return create<CRGBAPixelFormat>(32, 8, 16, 8, 8, 8, 0, 0, 24);
}

P<CRGBAPixelFormat> CRGBAPixelFormat::createRGBA32() {
    return create<CRGBAPixelFormat>(32, 8, 0, 8, 8, 8, 16, 8, 24);
}

P<CRGBAPixelFormat> CRGBAPixelFormat::createRGB24() {
    return create<CRGBAPixelFormat>(24, 8, 0, 8, 8, 8, 16, 0, 0);
}

}  // namespace zimra::gui
