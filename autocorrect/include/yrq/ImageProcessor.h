// The image operations of the engine: byte and colour maps over bands, tone curves, colour operations, filters
// and white balance, run on the processor's worker pool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "yrq/Image.h"
#include "yrq/ThreadPool.h"

namespace yrq {

using ByteMap = std::function<uint8_t(uint8_t)>;
using PixelMap = std::function<RgbColor(RgbColor)>;

// Samples a 256-entry tone table between entries `from` and `to` from a Catmull-Rom spline through `points`.
void splineTable(const std::vector<std::pair<double, double>>& points, int from, int to, uint8_t table[256]);

class ImageProcessor {
public:
    ImageProcessor();
    explicit ImageProcessor(unsigned workers);

    ThreadPool& pool() { return *m_pool; }
    uint32_t parallelThreshold = 1000000;

    void mapBytes(Image& image, const ByteMap& map);
    void mapPixels(Image& image, const PixelMap& map);
    // Runs body(first, last) over the band split of `units`; without workers the calling thread runs one band.
    void runBands(uint64_t units, const std::function<void(uint64_t, uint64_t)>& body);

    // Tone curves.
    void custom_curve(Image& image, const std::vector<std::pair<float, float>>& points);
    void darks_curve(Image& image, float p);
    void highlights_curve(Image& image, float p);
    void lights_curve(Image& image, float p);
    void midtones_curve(Image& image, float p);
    void s_curve(Image& image, float p);
    void shadows_curve(Image& image, float p);
    void shadows_curve2(Image& image, float p);
    void specialized_s_curve(Image& image, float e, float c);

    // Colour and tone.
    void exposure(Image& image, float factor);
    void gamma(Image& image, float gamma);
    void hue(Image& image, float shift);
    void saturation(Image& image, float amount, bool proportional);
    void linear_contrast_stretch(Image& image, float low, float high, bool absolute, int channel);
    void temperature(Image& image, int kelvin);
    static RgbColor temperatureReference(int kelvin);

    // Filters.
    void box_blur(Image& image, int length);
    void gaussian_blur(Image& image, int size, float sigma);
    void sharpen(Image& image, float strength);
    void unsharp_masking(Image& image);
    void custom_kernel(Image& image, const std::vector<std::vector<float>>& rows);
    void median_filter(Image& image, int side);
    static std::vector<float> gaussianKernel(int size, float sigma);

    // White balance.
    bool grayWorld(Image& image, bool check);
    bool simplestBalance(Image& image, bool check, float low, float high);

private:
    void applyTable(Image& image, const uint8_t table[256]);
    void separable(Image& image, const std::vector<float>& kernel);
    void convolve2d(Image& image, const std::vector<std::vector<float>>& kernel);

    std::unique_ptr<ThreadPool> m_pool;
};

}  // namespace yrq
