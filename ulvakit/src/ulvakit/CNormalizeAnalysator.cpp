// The loudness analyser.
#include "CNormalizeAnalysator.h"

#include <cmath>
#include <cstring>

namespace ulvakit {

namespace {

double analysatorReadSample(const uint8_t* at, int32_t width) {
    switch (width) {
    case 1:
        return (static_cast<int32_t>(at[0]) - 128) / 128.0;
    case 2:
        return static_cast<int16_t>(at[0] | (at[1] << 8)) / 32768.0;
    case 3:
        return static_cast<int32_t>((static_cast<uint32_t>(at[0]) << 8) | (static_cast<uint32_t>(at[1]) << 16) |
                                    (static_cast<uint32_t>(at[2]) << 24)) /
               2147483648.0;
    default: {
        int32_t value;
        std::memcpy(&value, at, 4);
        return value / 2147483648.0;
    }
    }
}

// The K-weighting of BS.1770 at any rate: a high shelf of about +4 dB above 1.7 kHz and a high pass at
// 38 Hz, each the bilinear transform of its analogue prototype.
void analysatorDesign(int32_t rate, CBiquad& shelf, CBiquad& highPass) {
    const double shelfFrequency = 1681.974450955533;
    const double shelfGain = 3.999843853973347;
    const double shelfQ = 0.7071752369554196;
    double k = std::tan(M_PI * shelfFrequency / rate);
    const double vh = std::pow(10.0, shelfGain / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / shelfQ + k * k;
    shelf.b0 = (vh + vb * k / shelfQ + k * k) / a0;
    shelf.b1 = 2.0 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / shelfQ + k * k) / a0;
    shelf.a1 = 2.0 * (k * k - 1.0) / a0;
    shelf.a2 = (1.0 - k / shelfQ + k * k) / a0;

    const double passFrequency = 38.13547087602444;
    const double passQ = 0.5003270373238773;
    k = std::tan(M_PI * passFrequency / rate);
    a0 = 1.0 + k / passQ + k * k;
    highPass.b0 = 1.0;
    highPass.b1 = -2.0;
    highPass.b2 = 1.0;
    highPass.a1 = 2.0 * (k * k - 1.0) / a0;
    highPass.a2 = (1.0 - k / passQ + k * k) / a0;
}

double analysatorLoudness(double meanSquare) {
    return -0.691 + 10.0 * std::log10(meanSquare);
}

}  // namespace

int32_t CNormalizeAnalysator::init(int32_t channelCount, int32_t width, int32_t rate) {
    if (channelCount < 1 || channelCount > 8 || width < 1 || width > 4 || rate < 8000 || rate > 192000)
        return -1;
    channels = channelCount;
    bytesPerSample = width;
    sampleRate = rate;
    // Channel weights in the order L R C LFE Ls Rs (LFE left out, surrounds weighted by 1.41).
    weights.assign(static_cast<size_t>(channels), 1.0);
    if (channels >= 6) {
        weights[3] = 0.0;
        weights[4] = 1.41;
        weights[5] = 1.41;
    }
    CBiquad shelf;
    CBiquad highPass;
    analysatorDesign(rate, shelf, highPass);
    shelves.assign(static_cast<size_t>(channels), shelf);
    highPasses.assign(static_cast<size_t>(channels), highPass);
    steps.clear();
    current = 0.0;
    currentFrames = 0;
    stepFrames = rate / 10;
    return 0;
}

int32_t CNormalizeAnalysator::analyse(const void* data, int32_t byteCount) {
    if (channels == 0 || (!data && byteCount > 0) || byteCount < 0)
        return -1;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int32_t frames = byteCount / (channels * bytesPerSample);
    for (int32_t frame = 0; frame < frames; ++frame) {
        for (int32_t c = 0; c < channels; ++c) {
            const size_t channel = static_cast<size_t>(c);
            const double x = analysatorReadSample(bytes + (static_cast<size_t>(frame) * channels + channel) *
                                                              static_cast<size_t>(bytesPerSample),
                                                  bytesPerSample);
            const double y = highPasses[channel].run(shelves[channel].run(x));
            current += weights[channel] * y * y;
        }
        if (++currentFrames == stepFrames) {
            steps.push_back(current);
            current = 0.0;
            currentFrames = 0;
        }
    }
    return 0;
}

double CNormalizeAnalysator::getLevel() {
    // 400 ms blocks overlapping by 75 %: four consecutive 100 ms steps each.
    std::vector<double> blocks;
    for (size_t i = 3; i < steps.size(); ++i)
        blocks.push_back((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / (4.0 * stepFrames));
    double sum = 0.0;
    size_t count = 0;
    for (double block : blocks) {
        if (block > 0.0 && analysatorLoudness(block) > -70.0) {
            sum += block;
            ++count;
        }
    }
    if (count == 0)
        return -70.0;
    const double relativeGate = analysatorLoudness(sum / count) - 10.0;
    double gatedSum = 0.0;
    size_t gatedCount = 0;
    for (double block : blocks) {
        if (block > 0.0 && analysatorLoudness(block) > -70.0 && analysatorLoudness(block) > relativeGate) {
            gatedSum += block;
            ++gatedCount;
        }
    }
    return gatedCount == 0 ? -70.0 : analysatorLoudness(gatedSum / gatedCount);
}

void CNormalizeAnalysator::release() {
    delete this;
}

}  // namespace ulvakit
