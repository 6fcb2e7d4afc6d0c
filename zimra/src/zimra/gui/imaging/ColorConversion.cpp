// HSV and packed 4:2:2 colour conversions.
#include "zimra/gui/imaging/ColorConversion.h"

#include <algorithm>

namespace zimra::gui {

bool hsvToRgb(double h, double s, double v, uint8_t& red, uint8_t& green, uint8_t& blue) {
    const auto byte = [](double value) { return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255); };
    if (s == 0) {
        red = green = blue = byte(v);
        return true;
    }
    double x = h * 6;
    if (x == 6)
        x = 0;
    const int i = static_cast<int>(x);
    const double f = x - i;
    const double p = (1 - s) * v;
    const double q = (1 - f * s) * v;
    const double t = (1 - (1 - f) * s) * v;
    double r, g, b;
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    red = byte(r);
    green = byte(g);
    blue = byte(b);
    return true;
}

void yuv422ToRgba(const uint8_t* source, int32_t width, int32_t height, uint32_t* destination) {
    const auto clamp = [](int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
    const int64_t groups = static_cast<int64_t>(width) * height / 2;
    for (int64_t g = 0; g < groups; ++g, source += 4) {
        const int a = source[1] - 128;
        const int b = source[3] - 128;
        for (int k = 0; k < 2; ++k) {
            const int c = source[2 * k] - 16;
            const uint32_t r = clamp((298 * c + 409 * a + 128) >> 8);
            const uint32_t gr = clamp((298 * c - 208 * a - 100 * b + 128) >> 8);
            const uint32_t bl = clamp((298 * c + 516 * b + 128) >> 8);
            *destination++ = 0xFF000000u | bl << 16 | gr << 8 | r;
        }
    }
}

}  // namespace zimra::gui
