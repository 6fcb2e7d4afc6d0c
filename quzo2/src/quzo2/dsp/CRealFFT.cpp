// The real FFT: a radix-2 decimation in time over the bit-reversed input.
#include "quzo2/dsp/CRealFFT.h"

#include <cmath>

CRealFFT::CRealFFT(int32_t n)
    : bits(static_cast<int32_t>(std::floor(std::log(static_cast<double>(n)) / std::log(2.0) + 0.5))), length(n) {
    bitReverse.resize(static_cast<size_t>(1) << bits);
    for (int32_t i = 0; i < (1 << bits); ++i) {
        int32_t reversed = 0;
        for (int32_t b = 0; b < bits; ++b)
            reversed |= ((i >> b) & 1) << (bits - 1 - b);
        bitReverse[static_cast<size_t>(i)] = reversed;
    }
    cosines.resize(static_cast<size_t>(length / 4 + 1));
    for (size_t j = 0; j < cosines.size(); ++j)
        cosines[j] = static_cast<float>(std::cos(2.0 * M_PI * static_cast<double>(j) / length));
    workRe.resize(static_cast<size_t>(length));
    workIm.resize(static_cast<size_t>(length));
}

void CRealFFT::transform(float* destination, const float* source) {
    const int32_t n = length;
    if (n == 1) {
        destination[0] = source[0];
        return;
    }
    if (n == 2) {
        destination[0] = source[0] + source[1];
        destination[1] = source[0] - source[1];
        return;
    }
    float* re = workRe.data();
    float* im = workIm.data();
    for (int32_t i = 0; i < n; ++i) {
        re[i] = source[bitReverse[static_cast<size_t>(i)]];
        im[i] = 0.0f;
    }
    const int32_t quarter = n / 4;
    // cos and sin of 2 pi j / n from the quarter-wave table.
    const auto twiddle = [&](int32_t j, float& c, float& s) {
        if (j <= quarter) {
            c = cosines[static_cast<size_t>(j)];
            s = cosines[static_cast<size_t>(quarter - j)];
        } else {
            c = -cosines[static_cast<size_t>(2 * quarter - j)];
            s = cosines[static_cast<size_t>(j - quarter)];
        }
    };
    for (int32_t size = 2; size <= n; size *= 2) {
        const int32_t half = size / 2;
        const int32_t step = n / size;
        for (int32_t start = 0; start < n; start += size) {
            for (int32_t k = 0; k < half; ++k) {
                float c;
                float s;
                twiddle(k * step, c, s);
                // e^(-i theta) times the odd half.
                const int32_t a = start + k;
                const int32_t b = a + half;
                const float tr = c * re[b] + s * im[b];
                const float ti = c * im[b] - s * re[b];
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
    const int32_t halfLength = n / 2;
    for (int32_t k = 0; k <= halfLength; ++k)
        destination[k] = re[k];
    for (int32_t k = 1; k < halfLength; ++k)
        destination[halfLength + k] = -im[k];
}
