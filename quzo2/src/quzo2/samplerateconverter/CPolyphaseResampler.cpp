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

// The filtered sample, rounded and saturated to 16 bits.
inline int16_t resamplerDot(const int16_t* samples, const int16_t* taps, int32_t length) {
#if defined(__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int32_t i = 0; i < length; i += kResamplerTapGroup) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps + i));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(s, t));
    }
    sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 8));
    sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 4));
    sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_cvtsi32_si128(1 << 14)), 15);
    return static_cast<int16_t>(_mm_cvtsi128_si32(_mm_packs_epi32(sum, sum)));
#else
    int32_t sum = 0;
    for (int32_t i = 0; i < length; ++i)
        sum += static_cast<int32_t>(samples[i]) * static_cast<int32_t>(taps[i]);
    return resamplerClip16((sum + (1 << 14)) >> 15);
#endif
}

int32_t resamplerSum(const int16_t* samples, const int16_t* taps, int32_t length) {
    int32_t sum = 0;
    for (int32_t i = 0; i < length; ++i)
        sum += static_cast<int32_t>(samples[i]) * static_cast<int32_t>(taps[i]);
    return sum;
}

// The filtered sample of a row of Groups x 8 taps, rounded and saturated to 16 bits.
template <int32_t Groups>
inline int16_t resamplerDotFixed(const int16_t* samples, const int16_t* taps) {
#if defined(__SSE2__)
    __m128i sum = _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps)));
    for (int32_t g = 1; g < Groups; ++g) {
        sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 8 * g)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps + 8 * g))));
    }
    sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 8));
    sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 4));
    sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_cvtsi32_si128(1 << 14)), 15);
    return static_cast<int16_t>(_mm_cvtsi128_si32(_mm_packs_epi32(sum, sum)));
#else
    return resamplerDot(samples, taps, Groups * kResamplerTapGroup);
#endif
}

// The steady part of a run: every position at or after the first input sample, no interpolation. The
// tap groups and the channel count are constants here (0 channels: any count), so the loops unroll.
template <int32_t Groups, int32_t Channels>
int32_t resamplerSteadyRun(int16_t* const* dst, const int16_t* const* src, int32_t channels, int32_t written,
                           int32_t dstCapacity, int64_t srcSize, int32_t phaseShift, int64_t phaseMask,
                           const int16_t* filters, int64_t step, int64_t stepFraction, int64_t outRate,
                           int64_t& position, int64_t& remainder) {
    constexpr int32_t rowLength = Groups * kResamplerTapGroup;
    const int32_t count = Channels > 0 ? Channels : channels;
    while (written < dstCapacity) {
        const int64_t sampleIndex = position >> phaseShift;
        if (sampleIndex + rowLength > srcSize)
            break;
        const int16_t* taps = filters + (position & phaseMask) * rowLength;
        for (int32_t c = 0; c < count; ++c)
            dst[c][written] = resamplerDotFixed<Groups>(src[c] + sampleIndex, taps);
        ++written;
        position += step;
        remainder += stepFraction;
        if (remainder >= outRate) {
            remainder -= outRate;
            ++position;
        }
    }
    return written;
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
    return resampleChannels(&dst, &src, 1, consumed, srcSize, dstCapacity, updateContext);
}

int32_t CPolyphaseResampler::resampleChannels(int16_t* const* dst, const int16_t* const* src, int32_t channels,
                                              int32_t* consumed, int32_t srcSize, int32_t dstCapacity,
                                              bool updateContext) {
    int64_t position = index;
    int64_t remainder = fraction;
    int32_t written = 0;
    const size_t rowLength = static_cast<size_t>(paddedLength);
    while (written < dstCapacity) {
        const int64_t sampleIndex = position >> phaseShift;
        if (sampleIndex + paddedLength > srcSize)
            break;
        const int16_t* taps = filters.data() + static_cast<size_t>(position & phaseMask) * rowLength;
        if (sampleIndex >= 0 && !linear) {
            // From here on every position lies inside the input.
            const int16_t* bank = filters.data();
            const int64_t size = srcSize;
            if (paddedLength == 16 && channels == 2)
                written = resamplerSteadyRun<2, 2>(dst, src, channels, written, dstCapacity, size, phaseShift,
                                                   phaseMask, bank, step, stepFraction, outRate, position, remainder);
            else if (paddedLength == 16 && channels == 1)
                written = resamplerSteadyRun<2, 1>(dst, src, channels, written, dstCapacity, size, phaseShift,
                                                   phaseMask, bank, step, stepFraction, outRate, position, remainder);
            else if (paddedLength == 16)
                written = resamplerSteadyRun<2, 0>(dst, src, channels, written, dstCapacity, size, phaseShift,
                                                   phaseMask, bank, step, stepFraction, outRate, position, remainder);
            else if (paddedLength == 24 && channels == 2)
                written = resamplerSteadyRun<3, 2>(dst, src, channels, written, dstCapacity, size, phaseShift,
                                                   phaseMask, bank, step, stepFraction, outRate, position, remainder);
            else if (paddedLength == 24)
                written = resamplerSteadyRun<3, 0>(dst, src, channels, written, dstCapacity, size, phaseShift,
                                                   phaseMask, bank, step, stepFraction, outRate, position, remainder);
            else {
                for (int32_t c = 0; c < channels; ++c)
                    dst[c][written] = resamplerDot(src[c] + sampleIndex, taps, paddedLength);
                ++written;
                position += step;
                remainder += stepFraction;
                if (remainder >= outRate) {
                    remainder -= outRate;
                    ++position;
                }
            }
            continue;
        } else {
            for (int32_t c = 0; c < channels; ++c) {
                int32_t value = 0;
                int32_t next = 0;
                if (sampleIndex < 0) {
                    // Before the first input sample: its mirror image (|sampleIndex| <= center < srcSize).
                    for (int32_t i = 0; i < filterLength; ++i) {
                        const int16_t sample = src[c][std::abs(sampleIndex + i)];
                        value += sample * taps[i];
                        next += sample * taps[static_cast<size_t>(i) + rowLength];
                    }
                } else {
                    value = resamplerSum(src[c] + sampleIndex, taps, paddedLength);
                    next = resamplerSum(src[c] + sampleIndex, taps + rowLength, paddedLength);
                }
                if (linear)
                    value += static_cast<int32_t>((static_cast<int64_t>(next) - value) * remainder / outRate);
                dst[c][written] = resamplerClip16((value + (1 << 14)) >> 15);
            }
        }
        ++written;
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
