// The image the engine works on: a caller's interleaved 8-bit RGB or RGBA buffer, wrapped without copying.
#pragma once

#include <cstdint>
#include <string>

namespace yrq {

class ImageAnalyzer;

struct RgbColor {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const RgbColor&) const = default;
};

struct HsvColor {
    float h = 0;  // degrees in [0, 360)
    float s = 0;  // 0 .. 1
    uint8_t v = 0;
};

HsvColor rgbToHsv(RgbColor color);
RgbColor hsvToRgb(float h, float s, uint8_t v);

class Image {
public:
    Image();
    Image(uint32_t width, uint32_t height, int hasAlpha, uint8_t* pixels);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    uint32_t pixelCount() const { return width * height; }
    uint64_t byteSize() const {
        return uint64_t(bitsPerChannel) * uint64_t(channels) * height * width / 8;
    }
    uint8_t* pixelAt(uint32_t x, uint32_t y) const {
        return pixels + (uint64_t(x) + uint64_t(y) * width) * uint64_t(channels);
    }
    uint8_t* byteAt(uint64_t i) const { return pixels + i; }
    RgbColor getRgb(uint32_t x, uint32_t y) const {
        const uint8_t* p = pixelAt(x, y);
        return {p[0], p[1], p[2]};
    }
    void setRgb(uint32_t x, uint32_t y, RgbColor c);
    HsvColor getHsv(uint32_t x, uint32_t y) const { return rgbToHsv(getRgb(x, y)); }
    void setSourceName(const std::string& name) { sourceName = name; }
    ImageAnalyzer* analyzer();
    // Forgets the analyser so that the next request counts the pixels again.
    void dropAnalyzer();

    // True while `candidate` is the address of a live image: script-supplied pointers are checked with it.
    static bool isLive(const void* candidate);

    uint32_t width = 0;
    uint32_t height = 0;
    int32_t channels = 0;
    uint8_t* pixels = nullptr;
    ImageAnalyzer* analyzerPtr = nullptr;
    bool analyzerCreated = false;
    std::string sourceName;
    int32_t hasAlpha = 0;
    int32_t bitsPerChannel = 8;
    bool ownsPixels = false;
};

}  // namespace yrq
