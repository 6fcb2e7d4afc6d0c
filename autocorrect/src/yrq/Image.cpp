// The image wrapper, its live-image registry and the RGB/HSV conversions the operations share.
#include "yrq/Image.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "yrq/ImageAnalyzer.h"

namespace yrq {

namespace {
std::mutex g_liveMutex;
std::unordered_set<const void*>& liveImages() {
    static std::unordered_set<const void*> set;
    return set;
}
void registerImage(const Image* image) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    liveImages().insert(image);
}
}  // namespace

Image::Image() { registerImage(this); }

Image::Image(uint32_t w, uint32_t h, int alpha, uint8_t* p)
    : width(w), height(h), channels(alpha == 1 ? 4 : 3), pixels(p), hasAlpha(alpha == 1 ? 1 : 0) {
    registerImage(this);
}

Image::~Image() {
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        liveImages().erase(this);
    }
    if (ownsPixels) std::free(pixels);
    delete analyzerPtr;
}

bool Image::isLive(const void* candidate) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return liveImages().count(candidate) != 0;
}

void Image::setRgb(uint32_t x, uint32_t y, RgbColor c) {
    uint8_t* p = pixelAt(x, y);
    if (channels == 1) {
        p[0] = static_cast<uint8_t>(static_cast<int>((float(c.r) + float(c.g) + float(c.b)) / 3.0f));
        return;
    }
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

ImageAnalyzer* Image::analyzer() {
    if (!analyzerCreated) {
        analyzerPtr = new ImageAnalyzer(this);
        analyzerCreated = true;
    }
    return analyzerPtr;
}

void Image::dropAnalyzer() {
    delete analyzerPtr;
    analyzerPtr = nullptr;
    analyzerCreated = false;
}

HsvColor rgbToHsv(RgbColor c) {
    HsvColor out;
    float r = c.r, g = c.g, b = c.b;
    float mx = r > g ? r : g;
    mx = mx > b ? mx : b;
    float mn = r < g ? r : g;
    mn = mn < b ? mn : b;
    out.v = static_cast<uint8_t>(mx);
    float delta = mx - mn;
    if (delta < 0.00001f) return out;
    out.s = delta / mx;
    float h;
    if (r == mx)
        h = float(int(c.g) - int(c.b)) / delta;
    else if (g == mx)
        h = float(int(c.b) - int(c.r)) / delta + 2.0f;
    else
        h = float(int(c.r) - int(c.g)) / delta + 4.0f;
    h *= 60.0f;
    if (h < 0) h += 360.0f;
    out.h = h;
    return out;
}

RgbColor hsvToRgb(float h, float s, uint8_t v) {
    if (s <= 0) return {v, v, v};
    // Not-a-number and hues far outside the circle (from a script's extreme shift) would overflow the sector cast.
    if (!(h < 360.0f) || h < -3.6e6f) h = 0;
    int i = static_cast<int>(h / 60.0f);
    float f = h / 60.0f - float(i);
    float fv = v;
    auto byte = [](float x) -> uint8_t {
        if (!(x > 0)) return 0;
        return x >= 255.0f ? 255 : static_cast<uint8_t>(x);
    };
    uint8_t p = byte((1.0f - s) * fv);
    uint8_t q = byte((1.0f - f * s) * fv);
    uint8_t t = byte((1.0f - (1.0f - f) * s) * fv);
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

}  // namespace yrq
