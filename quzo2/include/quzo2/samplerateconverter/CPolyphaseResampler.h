// A polyphase resampler of 16-bit samples: a bank of Kaiser-windowed sinc filters, one per phase.
#pragma once

#include <cstdint>
#include <vector>

namespace quzo2::samplerateconverter {

// The filter for an output sample at input position t (in input samples) is the phase nearest below t's
// fraction; there is no interpolation between phases unless asked for. Filter length: filterSize divided
// by min(cutoff x outRate / inRate, 1), rounded up, so downsampling filters are longer. The first output
// lies at input position 0; the samples before the first input are its mirror image.
//
// resample works like FFmpeg's former av_resample: it reads src, writes at most dstCapacity samples and
// reports how many input samples it is done with; the caller presents the rest again, in front of the
// next input. One resampler serves one channel of one stream.
class CPolyphaseResampler {
public:
    CPolyphaseResampler(int32_t outRate, int32_t inRate, int32_t filterSize = 16, int32_t phaseShift = 10,
                        bool linearInterpolation = false, double cutoff = 1.0);

    // Returns the number of samples written; *consumed receives the input samples that need not be
    // presented again. The output position advances only when updateContext is true.
    int32_t resample(int16_t* dst, const int16_t* src, int32_t* consumed, int32_t srcSize, int32_t dstCapacity,
                     bool updateContext);
    // The same over several channels of one stream at once: every channel has srcSize samples, and all
    // take the same positions, so each filter row is found once for all of them.
    int32_t resampleChannels(int16_t* const* dst, const int16_t* const* src, int32_t channels, int32_t* consumed,
                             int32_t srcSize, int32_t dstCapacity, bool updateContext);

    // The input samples a call needs beyond an output's position before it can make that output.
    int32_t getFilterLength() const { return filterLength; }
    // Input samples every resample call must be given, at least, before it produces anything.
    int32_t getLookAhead() const { return paddedLength; }
    // The number of outputs whose position lies before `inputSamples` input samples from the stream's start.
    int64_t outputsBefore(int64_t inputSamples) const;

private:
    int32_t filterLength = 0;
    int32_t paddedLength = 0;  // filterLength rounded up to whole SIMD groups of eight taps
    int32_t phaseShift = 0;
    int32_t phaseMask = 0;
    bool linear = false;
    int64_t inRate = 0;
    int64_t outRate = 0;
    // The output position in 1/phaseCount input samples, relative to the first input sample not yet consumed,
    // and its remainder in 1/outRate of that unit.
    int64_t index = 0;
    int64_t fraction = 0;
    int64_t step = 0;          // whole units of 1/phaseCount per output
    int64_t stepFraction = 0;  // the remainder, in 1/outRate units
    std::vector<int16_t> filters;  // phaseCount + 1 phases of paddedLength taps, the extra one for interpolation
};

}  // namespace quzo2::samplerateconverter
