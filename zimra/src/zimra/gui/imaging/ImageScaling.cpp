// The scaling kernels: nearest neighbour and bilinear in fixed point, and the high-quality resampler in
// linear light.
#include "zimra/gui/imaging/ImageScaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "CRowThreadPool.h"
#include "zimra/CInvalidArgError.h"

namespace zimra::gui {

namespace imagescaling {

bool checkArguments(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, uint8_t* dst, int32_t dstWidth,
                    int32_t dstHeight) {
    if (dstWidth <= 0 || dstHeight <= 0)
        return false;
    if (srcWidth <= 0 || srcHeight <= 0 || !src || !dst)
        throw CInvalidArgError(String("source"), String("scale"));
    return true;
}

inline const uint32_t* sourceRow(const uint8_t* src, int32_t stride, int64_t row) {
    return reinterpret_cast<const uint32_t*>(src + row * stride);
}

inline uint32_t* destinationRow(uint8_t* dst, int32_t x, int32_t y, int32_t stride, int64_t row) {
    return reinterpret_cast<uint32_t*>(dst + (static_cast<int64_t>(y) + row) * stride) + x;
}

// lerp(a, b, f) = a + ((f × b) >> 8) − ((f × a) >> 8) on the two bytes held in the low byte of each 16-bit
// lane; a lane never borrows from its neighbour and stays below 256.
inline uint32_t lerpLanes(uint32_t a, uint32_t b, uint32_t f) {
    return (a + (((b * f) >> 8) & 0x00FF00FFu) - (((a * f) >> 8) & 0x00FF00FFu)) & 0x00FF00FFu;
}

inline uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t even = lerpLanes(a & 0x00FF00FFu, b & 0x00FF00FFu, f);
    const uint32_t odd = lerpLanes((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, f);
    return even | (odd << 8);
}

// The gamma tables, built once. The way back to gamma rounds, so that a colour survives the round trip
// through linear light unchanged.
struct GammaTables {
    float toLinear[256];
    std::vector<uint8_t> toGamma;
};

const GammaTables& gammaTables() {
    static const GammaTables tables = [] {
        GammaTables t;
        for (int i = 0; i < 256; ++i)
            t.toLinear[i] = static_cast<float>(std::pow(i / 255.0, 2.2));
        t.toGamma.resize(250000);
        for (int j = 0; j < 250000; ++j) {
            t.toGamma[static_cast<size_t>(j)] =
                j > 200000 ? 255 : static_cast<uint8_t>(std::pow(j / 200000.0, 1.0 / 2.2) * 255.0 + 0.5);
        }
        return t;
    }();
    return tables;
}

// The taps of one destination column or row: source indices and weights, already divided by their sum.
struct Taps {
    std::vector<int32_t> start;   // first tap of each destination index in `index`/`weight`
    std::vector<int32_t> index;
    std::vector<float> weight;
};

void normalise(Taps& taps, size_t first, int32_t fallback) {
    float sum = 0.0f;
    for (size_t k = first; k < taps.weight.size(); ++k)
        sum += taps.weight[k];
    if (std::fabs(sum) < 1e-6f) {
        taps.index.resize(first);
        taps.weight.resize(first);
        taps.index.push_back(fallback);
        taps.weight.push_back(1.0f);
        return;
    }
    for (size_t k = first; k < taps.weight.size(); ++k)
        taps.weight[k] /= sum;
}

// Destination index i covers the source interval [i × scale, (i + 1) × scale); each touched source index
// weighs the length it covers.
Taps areaTaps(int32_t sourceSize, int32_t destinationSize) {
    const double scale = static_cast<double>(sourceSize) / destinationSize;
    Taps taps;
    for (int32_t i = 0; i < destinationSize; ++i) {
        taps.start.push_back(static_cast<int32_t>(taps.index.size()));
        const size_t first = taps.index.size();
        const double from = i * scale;
        const double to = std::min<double>((i + 1) * scale, sourceSize);
        const int32_t last = std::min(sourceSize - 1, static_cast<int32_t>(std::ceil(to)) - 1);
        for (int32_t s = std::min(static_cast<int32_t>(from), sourceSize - 1); s <= last; ++s) {
            const double covered = std::min<double>(s + 1, to) - std::max<double>(s, from);
            if (covered > 0.0) {
                taps.index.push_back(s);
                taps.weight.push_back(static_cast<float>(covered));
            }
        }
        normalise(taps, first, std::min(static_cast<int32_t>(from), sourceSize - 1));
    }
    taps.start.push_back(static_cast<int32_t>(taps.index.size()));
    return taps;
}

double lanczos2(double x) {
    constexpr double pi = 3.141593;
    if (x == 0.0)
        return 1.0;
    const double px = pi * x;
    return 2.0 * std::sin(px) * std::sin(px / 2.0) / (px * px);
}

// A two-lobe Lanczos window centred on (i + 0.5) × scale, its argument stretched by 1.25.
Taps sincTaps(int32_t sourceSize, int32_t destinationSize) {
    const double scale = static_cast<double>(sourceSize) / destinationSize;
    Taps taps;
    for (int32_t i = 0; i < destinationSize; ++i) {
        taps.start.push_back(static_cast<int32_t>(taps.index.size()));
        const size_t first = taps.index.size();
        const double centre = (i + 0.5) * scale;
        const int32_t from = std::max(0, static_cast<int32_t>(centre - 2.0));
        const int32_t to = std::min(sourceSize, static_cast<int32_t>(std::ceil(centre + 2.0)));
        for (int32_t s = from; s < to; ++s) {
            taps.index.push_back(s);
            taps.weight.push_back(static_cast<float>(lanczos2((s + 0.5 - centre) / 1.25)));
        }
        normalise(taps, first, std::clamp(static_cast<int32_t>(centre), 0, sourceSize - 1));
    }
    taps.start.push_back(static_cast<int32_t>(taps.index.size()));
    return taps;
}

}  // namespace imagescaling

void scaleNearest(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride, uint8_t* dst,
                  int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight, int32_t dstStride) {
    using namespace imagescaling;
    if (!checkArguments(src, srcWidth, srcHeight, dst, dstWidth, dstHeight))
        return;
    const int64_t yStep = dstHeight == 1 ? 0 : ((int64_t{srcHeight} << 16) - 65536) / (dstHeight - 1);
    const int64_t xStep = dstWidth == 1 ? 0 : ((int64_t{srcWidth} << 16) - 65536) / (dstWidth - 1);
    std::vector<int32_t> columns(static_cast<size_t>(dstWidth));
    for (int32_t i = 0; i < dstWidth; ++i)
        columns[static_cast<size_t>(i)] = static_cast<int32_t>(std::min<int64_t>((i * xStep) >> 16, srcWidth - 1));
    CRowThreadPool::run(dstHeight, dstWidth, [&](int32_t first, int32_t end) {
        for (int32_t r = first; r < end; ++r) {
            const int64_t sy = std::min<int64_t>((r * yStep) >> 16, srcHeight - 1);
            const uint32_t* in = sourceRow(src, srcStride, sy);
            uint32_t* out = destinationRow(dst, dstX, dstY, dstStride, r);
            for (int32_t i = 0; i < dstWidth; ++i)
                out[i] = in[columns[static_cast<size_t>(i)]];
        }
    });
}

void scaleBilinear(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride, uint8_t* dst,
                   int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight, int32_t dstStride) {
    using namespace imagescaling;
    if (!checkArguments(src, srcWidth, srcHeight, dst, dstWidth, dstHeight))
        return;
    const uint64_t xStep = dstWidth < 2 ? 0 : (uint64_t{static_cast<uint32_t>(srcWidth)} << 16) / dstWidth;
    const uint64_t yStep = dstHeight < 2 ? 0 : (uint64_t{static_cast<uint32_t>(srcHeight)} << 16) / dstHeight;
    const int64_t lastColumn = srcWidth < 2 ? 0 : srcWidth - 1;
    const int64_t lastRow = srcHeight - 1;
    struct Column {
        int32_t x0, x1;
        uint32_t fx;
    };
    std::vector<Column> columns(static_cast<size_t>(dstWidth));
    for (int32_t i = 0; i < dstWidth; ++i) {
        const uint64_t q = i * xStep;
        const int64_t base = static_cast<int64_t>(q >> 16);
        columns[static_cast<size_t>(i)] = {static_cast<int32_t>(std::min(base, lastColumn)),
                                           static_cast<int32_t>(std::min(base + 1, lastColumn)),
                                           static_cast<uint32_t>((q >> 8) & 255)};
    }
    CRowThreadPool::run(dstHeight, dstWidth * 2, [&](int32_t first, int32_t end) {
        for (int32_t r = first; r < end; ++r) {
            const uint64_t p = r * yStep;
            const int64_t y0 = std::min(static_cast<int64_t>(p >> 16), lastRow);
            const int64_t y1 = y0 < lastRow ? y0 + 1 : y0;
            const uint32_t fy = static_cast<uint32_t>((p >> 8) & 255);
            const uint32_t* top = sourceRow(src, srcStride, y0);
            const uint32_t* bottom = sourceRow(src, srcStride, y1);
            uint32_t* out = destinationRow(dst, dstX, dstY, dstStride, r);
            for (int32_t i = 0; i < dstWidth; ++i) {
                const Column& c = columns[static_cast<size_t>(i)];
                const uint32_t upper = lerpPixel(top[c.x0], top[c.x1], c.fx);
                const uint32_t lower = lerpPixel(bottom[c.x0], bottom[c.x1], c.fx);
                out[i] = lerpPixel(upper, lower, fy);
            }
        }
    });
}

void scaleHighQuality(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride, uint8_t* dst,
                      int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight, int32_t dstStride) {
    using namespace imagescaling;
    if (!checkArguments(src, srcWidth, srcHeight, dst, dstWidth, dstHeight))
        return;
    const GammaTables& gamma = gammaTables();
    const bool reducing = srcWidth > dstWidth || srcHeight > dstHeight;
    const Taps columns = reducing ? areaTaps(srcWidth, dstWidth) : sincTaps(srcWidth, dstWidth);
    const Taps rows = reducing ? areaTaps(srcHeight, dstHeight) : sincTaps(srcHeight, dstHeight);

    // The horizontal pass turns the source rows a band of destination rows needs into linear-light rows of
    // the destination width; bands keep that buffer at about 64 MiB whatever the sizes.
    const int64_t rowFloats = int64_t{dstWidth} * 4;
    const int64_t bandRows = std::max<int64_t>(1, (int64_t{64} << 20) / (rowFloats * 4));
    std::vector<float> horizontal;
    int32_t band = 0;
    while (band < dstHeight) {
        // Grow the band while its source rows fit the buffer.
        const int32_t firstSource = rows.index[static_cast<size_t>(rows.start[static_cast<size_t>(band)])];
        int32_t bandEnd = band;
        int32_t lastSource = firstSource;
        while (bandEnd < dstHeight) {
            int32_t needed = lastSource;
            for (int32_t k = rows.start[static_cast<size_t>(bandEnd)]; k < rows.start[static_cast<size_t>(bandEnd) + 1]; ++k)
                needed = std::max(needed, rows.index[static_cast<size_t>(k)]);
            if (bandEnd > band && needed - firstSource + 1 > bandRows)
                break;
            lastSource = needed;
            ++bandEnd;
        }
        // Sources of one band lie between its first row's first tap and the largest tap.
        int32_t lowSource = firstSource;
        for (int32_t j = band; j < bandEnd; ++j)
            for (int32_t k = rows.start[static_cast<size_t>(j)]; k < rows.start[static_cast<size_t>(j) + 1]; ++k)
                lowSource = std::min(lowSource, rows.index[static_cast<size_t>(k)]);
        const int32_t sourceCount = lastSource - lowSource + 1;
        horizontal.assign(static_cast<size_t>(sourceCount * rowFloats), 0.0f);
        CRowThreadPool::run(sourceCount, dstWidth * 8, [&](int32_t first, int32_t end) {
            for (int32_t s = first; s < end; ++s) {
                const uint8_t* in = src + static_cast<int64_t>(lowSource + s) * srcStride;
                float* out = horizontal.data() + s * rowFloats;
                for (int32_t i = 0; i < dstWidth; ++i) {
                    float sum[4] = {0, 0, 0, 0};
                    for (int32_t k = columns.start[static_cast<size_t>(i)]; k < columns.start[static_cast<size_t>(i) + 1]; ++k) {
                        const uint8_t* pixel = in + 4 * static_cast<int64_t>(columns.index[static_cast<size_t>(k)]);
                        const float w = columns.weight[static_cast<size_t>(k)];
                        for (int c = 0; c < 4; ++c)
                            sum[c] += w * gamma.toLinear[pixel[c]];
                    }
                    std::memcpy(out + 4 * static_cast<int64_t>(i), sum, sizeof sum);
                }
            }
        });
        CRowThreadPool::run(bandEnd - band, dstWidth * 8, [&](int32_t first, int32_t end) {
            std::vector<float> sum(static_cast<size_t>(rowFloats));
            for (int32_t j = band + first; j < band + end; ++j) {
                std::fill(sum.begin(), sum.end(), 0.0f);
                for (int32_t k = rows.start[static_cast<size_t>(j)]; k < rows.start[static_cast<size_t>(j) + 1]; ++k) {
                    const float w = rows.weight[static_cast<size_t>(k)];
                    const float* in = horizontal.data() + (rows.index[static_cast<size_t>(k)] - lowSource) * rowFloats;
                    for (int64_t v = 0; v < rowFloats; ++v)
                        sum[static_cast<size_t>(v)] += w * in[v];
                }
                uint8_t* out = reinterpret_cast<uint8_t*>(destinationRow(dst, dstX, dstY, dstStride, j));
                for (int64_t v = 0; v < rowFloats; ++v) {
                    const float value = std::clamp(sum[static_cast<size_t>(v)], 0.0f, 1.0f);
                    out[v] = gamma.toGamma[static_cast<size_t>(value * 200000.0f)];
                }
            }
        });
        band = bandEnd;
    }
}

}  // namespace zimra::gui
