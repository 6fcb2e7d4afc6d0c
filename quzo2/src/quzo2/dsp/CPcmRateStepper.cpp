// The PCM rate stepper.
#include "quzo2/dsp/CPcmRateStepper.h"

#include <cstring>

void CPcmRateStepper::init() {
    sourceRate = 44100;
    sourceChannels = 2;
    source = nullptr;
    sourceFramesLeft = 0;
    targetRate = 44100;
    targetChannels = 2;
    target = nullptr;
    targetFramesLeft = 0;
    position = 0;
}

bool CPcmRateStepper::setSourceRate(int32_t rate) {
    if (rate < 100 || rate > 96000)
        return false;
    sourceRate = rate;
    return true;
}

bool CPcmRateStepper::setSourceChannels(int32_t channels) {
    if (channels != 1 && channels != 2)
        return false;
    sourceChannels = channels;
    return true;
}

bool CPcmRateStepper::setTargetRate(int32_t rate) {
    if (rate < 100 || rate > 96000)
        return false;
    targetRate = rate;
    return true;
}

bool CPcmRateStepper::setTargetChannels(int32_t channels) {
    if (channels != 1 && channels != 2)
        return false;
    targetChannels = channels;
    return true;
}

void CPcmRateStepper::setSource(const int16_t* samples, int32_t frames) {
    source = samples;
    sourceFramesLeft = frames;
}

void CPcmRateStepper::setTarget(int16_t* samples, int32_t frames) {
    target = samples;
    targetFramesLeft = frames;
}

void CPcmRateStepper::writeFrame(int32_t left, int32_t right) {
    if (targetChannels == 1) {
        // Stereo to mono halves the sum with an arithmetic shift, rounding toward minus infinity.
        target[0] = static_cast<int16_t>(sourceChannels == 2 ? (left + right) >> 1 : left);
    } else {
        target[0] = static_cast<int16_t>(left);
        target[1] = static_cast<int16_t>(sourceChannels == 2 ? right : left);
    }
    target += targetChannels;
    --targetFramesLeft;
}

void CPcmRateStepper::process(int32_t* framesConsumed, int32_t* framesProduced) {
    const int32_t sourceBefore = sourceFramesLeft;
    const int32_t targetBefore = targetFramesLeft;
    if (sourceRate == targetRate) {
        const int32_t n = sourceFramesLeft < targetFramesLeft ? sourceFramesLeft : targetFramesLeft;
        if (sourceChannels == targetChannels) {
            std::memcpy(target, source, static_cast<size_t>(n) * static_cast<size_t>(sourceChannels) * 2);
            target += n * targetChannels;
            targetFramesLeft -= n;
        } else {
            for (int32_t i = 0; i < n; ++i)
                writeFrame(source[i * sourceChannels], source[i * sourceChannels + sourceChannels - 1]);
        }
        source += n * sourceChannels;
        sourceFramesLeft -= n;
        position = 0;
    } else {
        const uint32_t step =
            static_cast<uint32_t>(static_cast<uint64_t>(sourceRate) * 65536u / static_cast<uint64_t>(targetRate));
        bool needInput = false;
        while (targetFramesLeft > 0) {
            const uint32_t whole = position >> 16;
            if (whole >= 1) {
                if (whole >= static_cast<uint32_t>(sourceFramesLeft)) {
                    needInput = true;
                    break;
                }
                source += whole * static_cast<uint32_t>(sourceChannels);
                sourceFramesLeft -= static_cast<int32_t>(whole);
                position &= 0xFFFF;
            }
            if (sourceFramesLeft <= 0) {
                needInput = true;
                break;
            }
            const int32_t fraction = static_cast<int32_t>(position & 0xFFFF);
            int32_t values[2];
            for (int32_t c = 0; c < sourceChannels; ++c) {
                const int32_t s0 = source[c];
                if (fraction > 0 && sourceFramesLeft >= 2) {
                    const int32_t s1 = source[sourceChannels + c];
                    values[c] = (fraction * s1 + (65536 - fraction) * s0) >> 16;
                } else {
                    values[c] = s0;
                }
            }
            writeFrame(values[0], sourceChannels == 2 ? values[1] : values[0]);
            position += step;
        }
        if (needInput) {
            // The whole rest of the input counts as consumed; the position keeps the phase.
            source += static_cast<size_t>(sourceFramesLeft) * static_cast<size_t>(sourceChannels);
            position -= static_cast<uint32_t>(sourceFramesLeft) * 65536u;
            sourceFramesLeft = 0;
        }
    }
    if (framesConsumed)
        *framesConsumed = sourceBefore - sourceFramesLeft;
    if (framesProduced)
        *framesProduced = targetBefore - targetFramesLeft;
}
