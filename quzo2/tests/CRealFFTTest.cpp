// The real FFT against a direct DFT and the Part's small cases.
#include "quzo2/dsp/CRealFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(CRealFFT, SmallCases) {
    CRealFFT eight(8);
    std::vector<float> impulse = {1, 0, 0, 0, 0, 0, 0, 0};
    std::vector<float> out(8);
    eight.transform(out.data(), impulse.data());
    EXPECT_EQ(out, (std::vector<float>{1, 1, 1, 1, 1, 0, 0, 0}));
    std::vector<float> constant(8, 1.0f);
    eight.transform(out.data(), constant.data());
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(out[static_cast<size_t>(k)], k == 0 ? 8.0f : 0.0f, 1e-6) << k;

    CRealFFT sixteen(16);
    std::vector<float> cosine(16), sine(16), result(16);
    for (int i = 0; i < 16; ++i) {
        cosine[static_cast<size_t>(i)] = static_cast<float>(std::cos(2 * M_PI * i / 16));
        sine[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * M_PI * i / 16));
    }
    sixteen.transform(result.data(), cosine.data());
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(result[static_cast<size_t>(k)], k == 1 ? 8.0f : 0.0f, 1e-5) << k;
    sixteen.transform(result.data(), sine.data());
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(result[static_cast<size_t>(k)], k == 9 ? 8.0f : 0.0f, 1e-5) << k;

    const float two[] = {3, 5};
    float twoOut[2];
    CRealFFT(2).transform(twoOut, two);
    EXPECT_EQ(twoOut[0], 8.0f);
    EXPECT_EQ(twoOut[1], -2.0f);
    const float one[] = {7};
    float oneOut[1];
    CRealFFT(1).transform(oneOut, one);
    EXPECT_EQ(oneOut[0], 7.0f);
}

TEST(CRealFFT, MatchesADirectTransform) {
    for (const int32_t n : {4, 32, 1024}) {
        std::vector<float> source(static_cast<size_t>(n));
        uint32_t state = 12345;
        for (float& value : source) {
            state = state * 1664525u + 1013904223u;
            value = static_cast<float>(static_cast<int32_t>(state >> 16) - 32768) / 32768.0f;
        }
        const std::vector<float> copy = source;
        std::vector<float> out(static_cast<size_t>(n));
        CRealFFT fft(n);
        fft.transform(out.data(), source.data());
        EXPECT_EQ(source, copy);
        for (int32_t k = 0; k <= n / 2; ++k) {
            double re = 0.0;
            double im = 0.0;
            for (int32_t m = 0; m < n; ++m) {
                re += source[static_cast<size_t>(m)] * std::cos(2 * M_PI * k * m / n);
                im -= source[static_cast<size_t>(m)] * std::sin(2 * M_PI * k * m / n);
            }
            EXPECT_NEAR(out[static_cast<size_t>(k)], re, 2e-3 * std::sqrt(n)) << n << " bin " << k;
            if (k > 0 && k < n / 2) {
                EXPECT_NEAR(out[static_cast<size_t>(n / 2 + k)], -im, 2e-3 * std::sqrt(n)) << n << " bin " << k;
            }
        }
    }
}
