// Band split over the worker pool, the byte and colour maps, and the colour, tone and white-balance operations.
#include "yrq/ImageProcessor.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "yrq/ImageAnalyzer.h"

namespace yrq {

ImageProcessor::ImageProcessor() : m_pool(std::make_unique<ThreadPool>()) {}

ImageProcessor::ImageProcessor(unsigned workers) : m_pool(std::make_unique<ThreadPool>(workers)) {}

void ImageProcessor::runBands(uint64_t units, const std::function<void(uint64_t, uint64_t)>& body) {
    uint64_t n = m_pool->workerCount();
    if (n == 0) {
        // A machine that reports no hardware threads still gets its image processed, on the calling thread.
        body(0, units);
        return;
    }
    uint64_t share = units / n;
    for (uint64_t i = 0; i < n; ++i) {
        uint64_t first = share * i;
        uint64_t last = i + 1 == n ? units : first + share;
        m_pool->enqueue([&body, first, last] { body(first, last); });
    }
    m_pool->waitAll();
}

void ImageProcessor::mapBytes(Image& image, const ByteMap& map) {
    runBands(image.byteSize(), [&image, map](uint64_t first, uint64_t last) {
        for (uint64_t i = first; i < last; ++i) *image.byteAt(i) = map(*image.byteAt(i));
    });
    if (image.hasAlpha == 1)
        for (uint64_t i = 3; i < image.byteSize(); i += 4) *image.byteAt(i) = 255;
}

void ImageProcessor::mapPixels(Image& image, const PixelMap& map) {
    runBands(image.height, [&image, map](uint64_t first, uint64_t last) {
        for (uint64_t y = first; y < last; ++y)
            for (uint32_t x = 0; x < image.width; ++x)
                image.setRgb(x, uint32_t(y), map(image.getRgb(x, uint32_t(y))));
    });
}

void ImageProcessor::applyTable(Image& image, const uint8_t table[256]) {
    std::array<uint8_t, 256> t;
    std::copy(table, table + 256, t.begin());
    mapPixels(image, [t](RgbColor c) { return RgbColor{t[c.r], t[c.g], t[c.b]}; });
}

namespace {
// Truncates a float to a byte after limiting it to lo..hi; not-a-number gives 0.
uint8_t clampByte(float w, float lo = 0, float hi = 255) {
    if (!(w == w)) return 0;
    if (w < lo) w = lo;
    if (w > hi) w = hi;
    return static_cast<uint8_t>(static_cast<int>(w));
}
}  // namespace

void ImageProcessor::exposure(Image& image, float factor) {
    mapBytes(image, [factor](uint8_t v) -> uint8_t {
        float w = float(v) * factor;
        if (w >= 255) return 255;
        if (w <= 0) return 0;
        return clampByte(w);
    });
}

void ImageProcessor::gamma(Image& image, float g) {
    std::array<uint8_t, 256> t;
    float inv = 1.0f / g;
    for (int i = 0; i < 256; ++i) {
        float base = float(i) / 255.0f;
        float v = 255.0f * static_cast<float>(std::pow(double(base), double(inv)));
        t[i] = clampByte(v);
    }
    mapBytes(image, [t](uint8_t v) { return t[v]; });
}

void ImageProcessor::hue(Image& image, float shift) {
    mapPixels(image, [shift](RgbColor c) {
        HsvColor hsv = rgbToHsv(c);
        float h = hsv.h + shift;
        if (h > 360.0f)
            h -= 360.0f;
        else if (h < 0)
            h += 360.0f;
        return hsvToRgb(h, hsv.s, hsv.v);
    });
}

void ImageProcessor::saturation(Image& image, float amount, bool proportional) {
    mapPixels(image, [amount, proportional](RgbColor c) {
        HsvColor hsv = rgbToHsv(c);
        float s = proportional ? ((1.0f - hsv.s) * amount + 1.0f) * hsv.s : hsv.s + amount;
        if (s > 1.0f) s = 1.0f;
        return hsvToRgb(hsv.h, s, hsv.v);
    });
}

void ImageProcessor::linear_contrast_stretch(Image& image, float low, float high, bool absolute, int channel) {
    if (absolute) {
        if (low == 0 && high == 255) return;
    } else {
        if (low == 0 && high == 1) return;
        double hist[256] = {};
        for (uint32_t x = 0; x < image.width; ++x)
            for (uint32_t y = 0; y < image.height; ++y) {
                RgbColor c = image.getRgb(x, y);
                int l = static_cast<int>((float(c.r) + float(c.g) + float(c.b)) / 3.0);
                hist[l & 0xff] += 1;
            }
        double total = double(image.width) * double(image.height);
        for (double& h : hist) h /= total;
        float i = 0;
        double sum = 0;
        while (!(sum > low) && i < 256) {
            sum += hist[static_cast<int>(i)];
            i += 1;
        }
        float j = 255;
        double sum2 = 0;
        while (!(sum2 > high) && j > -1) {
            sum2 += hist[static_cast<int>(j)];
            j -= 1;
        }
        low = i;
        high = j;
    }
    float range = high - low;
    auto stretch = [low, high, range](uint8_t v) -> uint8_t {
        if (v < low) return 0;
        if (v > high) return 255;
        float w = (float(v) - low) / range * 255.0f;
        if (!(w == w)) return 0;
        return static_cast<uint8_t>(static_cast<int>(w) & 0xff);
    };
    if (channel == 0) {
        mapBytes(image, stretch);
    } else if (channel >= 1 && channel <= 3) {
        mapPixels(image, [stretch, channel](RgbColor c) {
            if (channel == 1) c.r = stretch(c.r);
            if (channel == 2) c.g = stretch(c.g);
            if (channel == 3) c.b = stretch(c.b);
            return c;
        });
    }
}

RgbColor ImageProcessor::temperatureReference(int kelvin) {
    double t = kelvin / 100.0;
    double r, g, b;
    if (t <= 66) {
        r = 255;
        g = 99.4708025861 * std::log(t) - 161.1195681661;
        b = t <= 19 ? 0 : 138.5177312231 * std::log(t - 10) - 305.0447927307;
    } else {
        r = 329.698727446 * std::pow(t - 60, -0.1332047592);
        g = 288.1221695283 * std::pow(t - 60, -0.0755148492);
        b = 255;
    }
    auto byte = [](double v) -> uint8_t {
        if (!(v == v) || v < 0) v = 0;
        if (v > 255) v = 255;
        uint8_t out = static_cast<uint8_t>(v);
        return out == 0 ? 1 : out;
    };
    return {byte(r), byte(g), byte(b)};
}

void ImageProcessor::temperature(Image& image, int kelvin) {
    RgbColor ref = temperatureReference(kelvin);
    mapPixels(image, [ref](RgbColor c) {
        return RgbColor{clampByte(float(c.r) * 255.0f / float(ref.r)), clampByte(float(c.g) * 255.0f / float(ref.g)),
                        clampByte(float(c.b) * 255.0f / float(ref.b))};
    });
}

namespace {
struct ChannelMoments {
    float mean, variance;
};
ChannelMoments moments(const float* h) {
    float total = 0, weighted = 0;
    for (int i = 0; i < 256; ++i) {
        total += h[i];
        weighted += float(i + 1) * h[i];
    }
    float mean = weighted / total - 1.0f;
    float var = 0;
    for (int i = 0; i < 256; ++i) var += h[i] * (float(i) - mean) * (float(i) - mean);
    return {mean, var / total};
}
}  // namespace

bool ImageProcessor::grayWorld(Image& image, bool check) {
    std::vector<float> hist(3 * 256, 0.0f);
    for (uint32_t x = 0; x < image.width; ++x)
        for (uint32_t y = 0; y < image.height; ++y) {
            RgbColor c = image.getRgb(x, y);
            hist[c.r] += 1;
            hist[256 + c.g] += 1;
            hist[512 + c.b] += 1;
        }
    ChannelMoments r = moments(&hist[0]), g = moments(&hist[256]), b = moments(&hist[512]);
    if (check) {
        if (std::fabs(r.mean - g.mean) > 50 || std::fabs(g.mean - b.mean) > 50 || std::fabs(b.mean - r.mean) > 50) {
            std::cout << "Mittelwerte zu weit auseinander: >50 \n Kein Wei\xc3\x9f" "ablgleich durchgef\xc3\xbchrt!"
                      << std::endl;
            return false;
        }
        for (const ChannelMoments* m : {&r, &g, &b})
            if (std::sqrt(m->variance) < 45) {
                std::cout << "Standardabweichung zu klein: < 45 \n Kein Wei\xc3\x9f" "ablgleich durchgef\xc3\xbchrt!"
                          << std::endl;
                return false;
            }
    }
    float fr = 128.0f / r.mean, fg = 128.0f / g.mean, fb = 128.0f / b.mean;
    mapPixels(image, [fr, fg, fb](RgbColor c) {
        return RgbColor{clampByte(fr * float(c.r)), clampByte(fg * float(c.g)), clampByte(fb * float(c.b))};
    });
    return true;
}

bool ImageProcessor::simplestBalance(Image& image, bool check, float low, float high) {
    ImageAnalyzer analyzer(&image);
    if (check) {
        double sigma[3] = {analyzer.stdR(), analyzer.stdG(), analyzer.stdB()};
        int below = 0, which = -1;
        for (int c = 0; c < 3; ++c)
            if (sigma[c] < 100) {
                ++below;
                which = c;
            }
        if (below >= 2) return false;
        if (below == 1) {
            double mean = which == 0 ? analyzer.meanR() : which == 1 ? analyzer.meanG() : analyzer.meanB();
            if (!(mean <= sigma[which] - 30)) return false;
        }
    }
    const double* prob[3] = {analyzer.probabilitiesR(), analyzer.probabilitiesG(), analyzer.probabilitiesB()};
    float tLow = low, tHigh = 1.0f - high;
    float lowC[3] = {0, 0, 0}, highC[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        float sum = 0;
        bool lowFound = false, highFound = false;
        for (int i = 0; i < 256; ++i) {
            sum += float(prob[c][i]);
            if (!lowFound && sum > tLow) {
                lowC[c] = float(i);
                lowFound = true;
            }
            if (!highFound && sum > tHigh) {
                highC[c] = float(i);
                highFound = true;
            }
        }
    }
    auto balance = [](uint8_t v, float lo, float hi) {
        float w = v;
        if (w < lo) w = float(static_cast<int>(lo));
        if (w > hi) w = float(static_cast<int>(hi));
        return clampByte((w - lo) * 255.0f / (hi - lo));
    };
    mapPixels(image, [lowC, highC, balance](RgbColor c) {
        return RgbColor{balance(c.r, lowC[0], highC[0]), balance(c.g, lowC[1], highC[1]),
                        balance(c.b, lowC[2], highC[2])};
    });
    return true;
}

}  // namespace yrq
