// The largest images the framework makes, so that a file claiming huge dimensions is refused before
// anything is allocated for it.
#pragma once

#include <cstdint>

namespace zimra::gui {

// One pixel buffer holds at most 1 GiB (268 million pixels of 4 bytes), and no side exceeds 65535 pixels.
inline constexpr int64_t kMaxImageBufferBytes = int64_t{1} << 30;
inline constexpr int32_t kMaxImageSide = 65535;

// True when width × height pixels of `bytesPerPixel` bytes fit those limits (all computed in 64 bits).
constexpr bool isImageSizeAllowed(int64_t width, int64_t height, int64_t bytesPerPixel = 4) {
    return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height * bytesPerPixel <= kMaxImageBufferBytes;
}

}  // namespace zimra::gui
