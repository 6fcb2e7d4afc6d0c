// The polyphase resampler.
#include "quzo2/samplerateconverter/CPolyphaseResampler.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quzo2::samplerateconverter {

namespace {

constexpr int32_t kResamplerTapGroup = 8;
constexpr double kResamplerKaiserBeta = 9.0;

// The modified Bessel function of the first kind and order 0, by its power series.
double resamplerBesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    const double quarterSquare = x * x / 4.0;
    for (int k = 1; k < 60; ++k) {
        term *= quarterSquare / (static_cast<double>(k) * static_cast<double>(k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

int16_t resamplerClip16(int32_t value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

int32_t resamplerDot(const int16_t* samples, const int16_t* taps, int32_t length) {
#if defined(__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int32_t i = 0; i < length; i += kResamplerTapGroup) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps + i));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(s, t));
    }
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(sum);
#else
    int32_t sum = 0;
    for (int32_t i = 0; i < length; ++i)
        sum += static_cast<int32_t>(samples[i]) * static_cast<int32_t>(taps[i]);
    return sum;
#endif
}

}  // namespace

CPolyphaseResampler::CPolyphaseResampler(int32_t outRateValue, int32_t inRateValue, int32_t filterSize,
                                         int32_t phaseShiftValue, bool linearInterpolation, double cutoff)
    : phaseShift(phaseShiftValue),
      phaseMask((1 << phaseShiftValue) - 1),
      linear(linearInterpolation),
      inRate(inRateValue),
      outRate(outRateValue) {
    const double factor = std::min(static_cast<double>(outRate) * cutoff / static_cast<double>(inRate), 1.0);
    filterLength = std::max(static_cast<int32_t>(std::ceil(filterSize / factor)), 1);
    paddedLength = (filterLength + kResamplerTapGroup - 1) / kResamplerTapGroup * kResamplerTapGroup;
    const int32_t phaseCount = 1 << phaseShift;
    const int32_t center = (filterLength - 1) / 2;
    const double windowNorm = resamplerBesselI0(kResamplerKaiserBeta);

    filters.assign(static_cast<size_t>(phaseCount + 1) * static_cast<size_t>(paddedLength), 0);
    std::vector<double> taps(static_cast<size_t>(filterLength));
    for (int32_t phase = 0; phase <= phaseCount; ++phase) {
        double sum = 0.0;
        for (int32_t i = 0; i < filterLength; ++i) {
            // Distance of tap i from the output position, in input samples.
            const double distance = static_cast<double>(i - center) - static_cast<double>(phase) / phaseCount;
            const double x = M_PI * distance * factor;
            const double sinc = std::abs(x) < 1e-12 ? 1.0 : std::sin(x) / x;
            const double w = 2.0 * distance / filterLength;
            const double window = resamplerBesselI0(kResamplerKaiserBeta * std::sqrt(std::max(1.0 - w * w, 0.0)));
            taps[static_cast<size_t>(i)] = sinc * window / windowNorm;
            sum += taps[static_cast<size_t>(i)];
        }
        int16_t* row = filters.data() + static_cast<size_t>(phase) * static_cast<size_t>(paddedLength);
        for (int32_t i = 0; i < filterLength; ++i)
            row[i] = resamplerClip16(static_cast<int32_t>(std::lround(taps[static_cast<size_t>(i)] * 32768.0 / sum)));
    }

    index = -static_cast<int64_t>(phaseCount) * center;
    step = inRate * phaseCount / outRate;
    stepFraction = inRate * phaseCount % outRate;
}

int64_t CPolyphaseResampler::outputsBefore(int64_t inputSamples) const {
    if (inputSamples <= 0)
        return 0;
    return (inputSamples * outRate + inRate - 1) / inRate;
}

int32_t CPolyphaseResampler::resample(int16_t* dst, const int16_t* src, int32_t* consumed, int32_t srcSize,
                                      int32_t dstCapacity, bool updateContext) {
    int64_t position = index;
    int64_t remainder = fraction;
    int32_t written = 0;
    while (written < dstCapacity) {
        const int64_t sampleIndex = position >> phaseShift;
        if (sampleIndex + paddedLength > srcSize)
            break;
        const int32_t phase = static_cast<int32_t>(position & phaseMask);
        const int16_t* taps = filters.data() + static_cast<size_t>(phase) * static_cast<size_t>(paddedLength);
        int32_t value = 0;
        int32_t next = 0;
        if (sampleIndex < 0) {
            // Before the first input sample: its mirror image (|sampleIndex| <= center < srcSize).
            for (int32_t i = 0; i < filterLength; ++i) {
                const int16_t sample = src[std::abs(sampleIndex + i)];
                value += sample * taps[i];
                next += sample * taps[i + paddedLength];
            }
        } else {
            value = resamplerDot(src + sampleIndex, taps, paddedLength);
            if (linear)
                next = resamplerDot(src + sampleIndex, taps + paddedLength, paddedLength);
        }
        if (linear)
            value += static_cast<int32_t>((static_cast<int64_t>(next) - value) * remainder / outRate);
        dst[written++] = resamplerClip16((value + (1 << 14)) >> 15);
        position += step;
        remainder += stepFraction;
        if (remainder >= outRate) {
            remainder -= outRate;
            ++position;
        }
    }
    const int64_t done = std::min<int64_t>(std::max<int64_t>(position, 0) >> phaseShift, srcSize);
    *consumed = static_cast<int32_t>(done);
    if (updateContext) {
        index = position - (done << phaseShift);
        fraction = remainder;
    }
    return written;
}

}  // namespace quzo2::samplerateconverter
