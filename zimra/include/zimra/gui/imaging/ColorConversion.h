// Colour conversions of the imaging layer: HSV to RGB, and packed 4:2:2 luma/chroma video to RGBA.
#pragma once

#include <cstdint>

namespace zimra::gui {

// h, s and v in 0..1 (h = 1 is taken as 0); each channel = trunc(value × 255). Always true.
bool hsvToRgb(double h, double s, double v, uint8_t& red, uint8_t& green, uint8_t& blue);

// width × height / 2 groups of Y0, Cr, Y1, Cb bytes into width × height pixels of bytes R, G, B, 255 (BT.601
// studio range, clamped).
void yuv422ToRgba(const uint8_t* source, int32_t width, int32_t height, uint32_t* destination);

}  // namespace zimra::gui
