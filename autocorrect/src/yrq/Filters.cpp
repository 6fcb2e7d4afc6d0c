// Filters: separable and 2-D convolutions and the median, single-threaded or in row bands on the pool.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "yrq/ImageProcessor.h"

namespace yrq {

namespace {

// A weighted byte or sum truncated toward zero; script-given weights may be huge or not numbers at all.
inline int64_t weigh(float value, float weight) {
    float p = value * weight;
    if (!(p == p)) return 0;
    if (p >= 2147483647.0f) return 2147483647;
    if (p <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int64_t>(static_cast<int32_t>(p));
}

inline int32_t toInt32(int64_t v) {
    return v > 2147483647 ? 2147483647 : v < -2147483647 - 1 ? -2147483647 - 1 : static_cast<int32_t>(v);
}

inline uint8_t toByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

inline uint32_t clampIndex(int64_t i, uint32_t size) {
    return i < 0 ? 0 : i >= int64_t(size) ? size - 1 : static_cast<uint32_t>(i);
}

}  // namespace

void ImageProcessor::separable(Image& image, const std::vector<float>& w) {
    const uint32_t width = image.width, height = image.height;
    const int64_t n = int64_t(w.size()), half = n / 2;
    std::vector<int32_t> sums(size_t(width) * height * 3);
    auto horizontal = [&](uint64_t first, uint64_t last) {
        for (uint64_t y = first; y < last; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) {
                    int64_t sum = 0;
                    for (int64_t k = 0; k < n; ++k)
                        sum += weigh(image.pixelAt(clampIndex(x + k - half, width), uint32_t(y))[c], w[k]);
                    sums[(size_t(y) * width + x) * 3 + c] = toInt32(sum);
                }
    };
    auto vertical = [&](uint64_t first, uint64_t last) {
        for (uint64_t y = first; y < last; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                uint8_t* p = image.pixelAt(x, uint32_t(y));
                for (int c = 0; c < 3; ++c) {
                    int64_t sum = 0;
                    for (int64_t k = 0; k < n; ++k)
                        sum += weigh(float(sums[(size_t(clampIndex(int64_t(y) + k - half, height)) * width + x) * 3 + c]),
                                     w[k]);
                    p[c] = toByte(toInt32(sum));
                }
            }
    };
    if (image.pixelCount() > parallelThreshold) {
        runBands(height, horizontal);
        runBands(height, vertical);
    } else {
        horizontal(0, height);
        vertical(0, height);
    }
}

void ImageProcessor::convolve2d(Image& image, const std::vector<std::vector<float>>& kernel) {
    if (kernel.empty() || kernel[0].empty()) throw std::invalid_argument("custom_kernel: the kernel has no values");
    const size_t m = kernel[0].size();
    for (const auto& row : kernel)
        if (row.size() != m)
            throw std::invalid_argument("custom_kernel: every row must have as many values as the first row");
    const uint32_t width = image.width, height = image.height;
    const int64_t rows = int64_t(kernel.size()), cols = int64_t(m);
    std::vector<int32_t> sums(size_t(width) * height * 3);
    auto band = [&](uint64_t first, uint64_t last) {
        for (uint64_t y = first; y < last; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) {
                    int64_t sum = 0;
                    for (int64_t r = 0; r < rows; ++r)
                        for (int64_t k = 0; k < cols; ++k)
                            sum += weigh(image.pixelAt(clampIndex(x + r - cols / 2, width),
                                                       clampIndex(int64_t(y) + k - rows / 2, height))[c],
                                         kernel[size_t(r)][size_t(k)]);
                    sums[(size_t(y) * width + x) * 3 + c] = toInt32(sum);
                }
    };
    if (image.pixelCount() > parallelThreshold)
        runBands(height, band);
    else
        band(0, height);
    for (uint32_t x = 0; x < width; ++x)
        for (uint32_t y = 0; y < height; ++y) {
            const int32_t* s = &sums[(size_t(y) * width + x) * 3];
            image.setRgb(x, y, {toByte(s[0]), toByte(s[1]), toByte(s[2])});
        }
}

void ImageProcessor::box_blur(Image& image, int length) {
    if (length < 0) throw std::length_error("vector too long");
    separable(image, std::vector<float>(size_t(length), 1.0f / float(length)));
}

std::vector<float> ImageProcessor::gaussianKernel(int size, float sigma) {
    std::vector<float> w;
    const int half = size / 2;
    for (int i = -half; i <= half; ++i)
        w.push_back(static_cast<float>(std::exp(-double(i) * i / (2.0 * sigma * sigma)) /
                                       std::sqrt(6.2831853072 * sigma)));
    if (size >= 1) {
        float sum = 0;
        for (float v : w) sum += v;
        float share = (1.0f - sum) / float(size);
        for (size_t i = 0; i < w.size() && i < size_t(size); ++i) w[i] += share;
    }
    return w;
}

void ImageProcessor::gaussian_blur(Image& image, int size, float sigma) {
    if (!(sigma > 0)) throw std::invalid_argument("gaussian_blur: sigma must be greater than 0");
    separable(image, gaussianKernel(size, sigma));
}

void ImageProcessor::sharpen(Image& image, float a) {
    convolve2d(image, {{0, -a, 0}, {-a, 5 * a, -a}, {0, -a, 0}});
}

void ImageProcessor::unsharp_masking(Image& image) {
    std::vector<std::vector<float>> k = {{1, 4, 6, 4, 1},
                                         {4, 16, 24, 16, 4},
                                         {6, 24, -476, 24, 6},
                                         {4, 16, 24, 16, 4},
                                         {1, 4, 6, 4, 1}};
    for (auto& row : k)
        for (float& v : row) v *= -0.00390625f;
    convolve2d(image, k);
}

void ImageProcessor::custom_kernel(Image& image, const std::vector<std::vector<float>>& rows) {
    convolve2d(image, rows);
}

void ImageProcessor::median_filter(Image& image, int side) {
    // A side of 0 has no middle element, and very wide windows only stall the caller.
    if (side < 1 || side > 255) throw std::invalid_argument("median_filter: the window side must be 1 to 255");
    const uint32_t width = image.width, height = image.height;
    const int64_t k = side, half = k / 2;
    const size_t mid = size_t(k * k / 2);
    std::vector<uint8_t> out(size_t(width) * height * 3);
    auto band = [&](uint64_t first, uint64_t last) {
        std::vector<uint8_t> values[3];
        for (auto& v : values) v.resize(size_t(k * k));
        for (uint64_t y = first; y < last; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                size_t n = 0;
                for (int64_t i = 0; i < k; ++i)
                    for (int64_t j = 0; j < k; ++j, ++n) {
                        const uint8_t* p =
                            image.pixelAt(clampIndex(x + i - half, width), clampIndex(int64_t(y) + j - half, height));
                        values[0][n] = p[0];
                        values[1][n] = p[1];
                        values[2][n] = p[2];
                    }
                for (int c = 0; c < 3; ++c) {
                    std::nth_element(values[c].begin(), values[c].begin() + long(mid), values[c].end());
                    out[(size_t(y) * width + x) * 3 + c] = values[c][mid];
                }
            }
    };
    if (image.pixelCount() > parallelThreshold / 8)
        runBands(height, band);
    else
        band(0, height);
    for (uint32_t x = 0; x < width; ++x)
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* s = &out[(size_t(y) * width + x) * 3];
            image.setRgb(x, y, {s[0], s[1], s[2]});
        }
}

}  // namespace yrq
