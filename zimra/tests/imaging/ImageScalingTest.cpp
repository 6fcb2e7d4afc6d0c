// The scaling kernels: nearest neighbour, bilinear and the high-quality resampler, including the row split over
// the thread pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "zimra/CInvalidArgError.h"
#include "zimra/gui/imaging/ImageScaling.h"

using namespace zimra::gui;

namespace {

using Kernel = void (*)(const uint8_t*, int32_t, int32_t, int32_t, uint8_t*, int32_t, int32_t, int32_t, int32_t,
                        int32_t);

std::vector<uint32_t> run(Kernel kernel, const std::vector<uint32_t>& source, int32_t sw, int32_t sh, int32_t dw,
                          int32_t dh) {
    std::vector<uint32_t> out(static_cast<size_t>(dw * dh), 0xDEADBEEF);
    kernel(reinterpret_cast<const uint8_t*>(source.data()), sw, sh, sw * 4, reinterpret_cast<uint8_t*>(out.data()), 0,
           0, dw, dh, dw * 4);
    return out;
}

}  // namespace

TEST(scaleNearest, MapsFirstAndLastPixelsWithTruncatedSteps) {
    const std::vector<uint32_t> two{10, 20};
    EXPECT_EQ(run(scaleNearest, two, 2, 1, 3, 1), (std::vector<uint32_t>{10, 10, 20}));
    EXPECT_EQ(run(scaleNearest, two, 2, 1, 4, 1), (std::vector<uint32_t>{10, 10, 10, 10}));  // step 21845
    EXPECT_EQ(run(scaleNearest, two, 2, 1, 1, 1), (std::vector<uint32_t>{10}));
}

TEST(scaleBilinear, BlendsWithEightBitWeights) {
    // Same size: the last column blends with itself, so the source comes back.
    const std::vector<uint32_t> source{0x00000000, 0xFFFFFFFF, 0x80808080, 0x10203040};
    EXPECT_EQ(run(scaleBilinear, source, 2, 2, 2, 2), source);
    // Between bytes 0 and 255 at fx = 128: 127 in every byte.
    const std::vector<uint32_t> ramp{0x00000000, 0xFFFFFFFF};
    const std::vector<uint32_t> wide = run(scaleBilinear, ramp, 2, 1, 4, 1);
    EXPECT_EQ(wide[0], 0u);
    EXPECT_EQ(wide[1], 0x7F7F7F7Fu);
    EXPECT_EQ(wide[3], 0xFFFFFFFFu);  // the last column is written
}

TEST(scaleHighQuality, AveragesInLinearLight) {
    // A checkerboard of 0 and 255 reduced to one pixel is the linear mean 0.5 in gamma space, about 186.
    const std::vector<uint32_t> board{0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000};
    const uint32_t mean = run(scaleHighQuality, board, 2, 2, 1, 1)[0];
    EXPECT_NEAR(static_cast<int>(mean & 0xFF), 186, 1);
    EXPECT_EQ(mean & 0xFF, mean >> 24);  // alpha goes through the same conversion
    // Enlarging one colour keeps it (the weights sum to 1), to the last column and row.
    const std::vector<uint32_t> flat(9, 0xFF336699);
    for (uint32_t pixel : run(scaleHighQuality, flat, 3, 3, 7, 5))
        EXPECT_EQ(pixel, 0xFF336699u);
    for (uint32_t pixel : run(scaleHighQuality, flat, 3, 3, 2, 1))
        EXPECT_EQ(pixel, 0xFF336699u);
}

TEST(ImageScaling, EmptyDestinationsWriteNothingAndEmptySourcesAreRefused) {
    for (Kernel kernel : {scaleNearest, scaleBilinear, scaleHighQuality}) {
        uint32_t sentinel = 0x12345678;
        const uint32_t pixel = 7;
        kernel(reinterpret_cast<const uint8_t*>(&pixel), 1, 1, 4, reinterpret_cast<uint8_t*>(&sentinel), 0, 0, 0, 1, 4);
        EXPECT_EQ(sentinel, 0x12345678u);
        EXPECT_THROW(kernel(reinterpret_cast<const uint8_t*>(&pixel), 0, 1, 4, reinterpret_cast<uint8_t*>(&sentinel), 0,
                            0, 1, 1, 4),
                     zimra::CInvalidArgError);
    }
}

namespace {

// The kernels' formulas pixel by pixel, without fixed-point tricks or threads.
uint32_t nearestReference(const std::vector<uint32_t>& source, int32_t sw, int32_t sh, int32_t dw, int32_t dh, int32_t x,
                          int32_t y) {
    const int64_t yStep = dh == 1 ? 0 : ((int64_t{sh} << 16) - 65536) / (dh - 1);
    const int64_t xStep = dw == 1 ? 0 : ((int64_t{sw} << 16) - 65536) / (dw - 1);
    return source[static_cast<size_t>(((y * yStep) >> 16) * sw + ((x * xStep) >> 16))];
}

uint32_t bilinearReference(const std::vector<uint32_t>& source, int32_t sw, int32_t sh, int32_t dw, int32_t dh,
                           int32_t x, int32_t y) {
    const int64_t xStep = dw < 2 ? 0 : (int64_t{sw} << 16) / dw;
    const int64_t yStep = dh < 2 ? 0 : (int64_t{sh} << 16) / dh;
    const int64_t p = y * yStep, q = x * xStep;
    const int64_t y0 = std::min<int64_t>(p >> 16, sh - 1), y1 = y0 < sh - 1 ? y0 + 1 : y0;
    const int64_t x0 = std::min<int64_t>(q >> 16, sw - 1), x1 = std::min<int64_t>((q >> 16) + 1, sw - 1);
    const int fx = static_cast<int>((q >> 8) & 255), fy = static_cast<int>((p >> 8) & 255);
    const auto lerp = [](int a, int b, int f) { return (a + ((f * b) >> 8) - ((f * a) >> 8)) & 255; };
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
        const auto at = [&](int64_t xx, int64_t yy) { return static_cast<int>((source[static_cast<size_t>(yy * sw + xx)] >> (8 * c)) & 255); };
        const int top = lerp(at(x0, y0), at(x1, y0), fx);
        const int bottom = lerp(at(x0, y1), at(x1, y1), fx);
        result |= static_cast<uint32_t>(lerp(top, bottom, fy)) << (8 * c);
    }
    return result;
}

}  // namespace

TEST(ImageScaling, RowsSplitOverThreadsFollowTheFormulasAndHonourOffsetsAndStrides) {
    // Large enough to go through the thread pool.
    const int32_t sw = 301, sh = 157, dw = 613, dh = 389;
    std::vector<uint32_t> source(static_cast<size_t>(sw * sh));
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint32_t>(i * 2654435761u);
    const std::vector<uint32_t> nearest = run(scaleNearest, source, sw, sh, dw, dh);
    const std::vector<uint32_t> bilinear = run(scaleBilinear, source, sw, sh, dw, dh);
    for (int32_t y = 0; y < dh; ++y)
        for (int32_t x = 0; x < dw; ++x) {
            ASSERT_EQ(nearest[static_cast<size_t>(y * dw + x)], nearestReference(source, sw, sh, dw, dh, x, y)) << x << "," << y;
            ASSERT_EQ(bilinear[static_cast<size_t>(y * dw + x)], bilinearReference(source, sw, sh, dw, dh, x, y)) << x << "," << y;
        }
    // Placed at (3, 2) of a wider buffer whose rows run bottom-up, each kernel writes the same pixels and
    // nothing around them.
    for (Kernel kernel : {scaleNearest, scaleBilinear, scaleHighQuality}) {
        const std::vector<uint32_t> expected = run(kernel, source, sw, sh, dw, dh);
        const int32_t bufferWidth = dw + 5, bufferHeight = dh + 3;
        std::vector<uint32_t> buffer(static_cast<size_t>(bufferWidth * bufferHeight), 0);
        uint8_t* row0 = reinterpret_cast<uint8_t*>(buffer.data()) + static_cast<size_t>(bufferWidth) * 4 * (bufferHeight - 1);
        kernel(reinterpret_cast<const uint8_t*>(source.data()), sw, sh, sw * 4, row0, 3, 2, dw, dh, -bufferWidth * 4);
        size_t written = 0;
        for (int32_t r = 0; r < dh; ++r)
            for (int32_t x = 0; x < dw; ++x) {
                ASSERT_EQ(buffer[static_cast<size_t>((bufferHeight - 1 - 2 - r) * bufferWidth + 3 + x)],
                          expected[static_cast<size_t>(r * dw + x)]);
                ++written;
            }
        size_t nonZero = 0;
        for (uint32_t v : buffer)
            nonZero += v != 0;
        EXPECT_LE(nonZero, written);
        EXPECT_EQ(buffer[0], 0u);
        EXPECT_EQ(buffer[static_cast<size_t>((bufferHeight - 1) * bufferWidth)], 0u);
    }
}
