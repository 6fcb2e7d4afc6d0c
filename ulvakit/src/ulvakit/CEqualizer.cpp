// The graphic equaliser.
#include "CEqualizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ulvakit {

namespace {

struct EqualizerPreset {
    const char* name;
    double gains[CEqualizer::kBandCount];
};

// Gains in dB for the bands 31, 63, 125, 250, 500 Hz and 1, 2, 4, 8, 16 kHz.
const EqualizerPreset kEqualizerPresets[CEqualizer::kPresetCount] = {
    {"Flat", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Bass Lift", {6, 5, 4, 2, 0, 0, 0, 0, 0, 0}},
    {"Bass Cut", {-8, -6, -4, -2, 0, 0, 0, 0, 0, 0}},
    {"Treble Lift", {0, 0, 0, 0, 0, 0, 1, 3, 5, 6}},
    {"Treble Cut", {0, 0, 0, 0, 0, 0, -1, -3, -5, -7}},
    {"Warm", {3, 3, 2, 1, 0, 0, -1, -2, -2, -3}},
    {"Bright", {-2, -1, 0, 0, 0, 1, 2, 3, 4, 4}},
    {"Loudness", {7, 5, 2, 0, -1, -1, 0, 2, 4, 5}},
    {"Voice", {-6, -5, -2, 1, 3, 4, 3, 1, -2, -5}},
    {"Presence", {0, 0, 0, 0, 0, 2, 4, 3, 0, 0}},
    {"Smile", {5, 4, 2, 0, -2, -2, 0, 2, 4, 5}},
    {"Mid Scoop", {0, 1, 0, -2, -4, -4, -2, 0, 1, 0}},
    {"Mid Lift", {0, -1, 0, 2, 4, 4, 2, 0, -1, 0}},
    {"Rumble Cut", {-12, -8, -2, 0, 0, 0, 0, 0, 0, 0}},
    {"Hiss Cut", {0, 0, 0, 0, 0, 0, 0, -2, -6, -10}},
    {"Small Speakers", {-6, -3, 3, 4, 2, 0, 0, 1, 2, 2}},
    {"Headphones", {2, 2, 1, 0, -1, 0, 1, 2, 1, 0}},
    {"Car", {4, 3, 1, -1, -1, 0, 1, 2, 2, 1}},
    {"Night", {-4, -3, -1, 1, 2, 2, 1, 0, -2, -4}},
};

constexpr double kEqualizerQ = 1.41;

int32_t equalizerReadSample(const uint8_t* at, int32_t width) {
    switch (width) {
    case 1:
        return (static_cast<int32_t>(at[0]) - 128) << 24;
    case 2:
        return static_cast<int32_t>(static_cast<int16_t>(at[0] | (at[1] << 8))) << 16;
    case 3:
        return static_cast<int32_t>((static_cast<uint32_t>(at[0]) << 8) | (static_cast<uint32_t>(at[1]) << 16) |
                                    (static_cast<uint32_t>(at[2]) << 24));
    default: {
        int32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

void equalizerWriteSample(uint8_t* at, int32_t width, double value) {
    const int64_t clipped =
        static_cast<int64_t>(std::clamp(std::lround(value), -2147483648l, 2147483647l));
    const uint32_t bits = static_cast<uint32_t>(static_cast<int32_t>(clipped));
    switch (width) {
    case 1:
        at[0] = static_cast<uint8_t>((static_cast<int32_t>(bits) >> 24) + 128);
        break;
    case 2:
        at[0] = static_cast<uint8_t>(bits >> 16);
        at[1] = static_cast<uint8_t>(bits >> 24);
        break;
    case 3:
        at[0] = static_cast<uint8_t>(bits >> 8);
        at[1] = static_cast<uint8_t>(bits >> 16);
        at[2] = static_cast<uint8_t>(bits >> 24);
        break;
    default:
        std::memcpy(at, &bits, 4);
        break;
    }
}

}  // namespace

const double* CEqualizer::presetGains(int32_t index) {
    return kEqualizerPresets[index].gains;
}

double CEqualizer::bandFrequency(int32_t band) {
    return 31.25 * std::pow(2.0, band);
}

void CEqualizer::release() {
    delete this;
}

int32_t CEqualizer::init(int32_t rate, int32_t channelCount, int32_t bitsPerSample) {
    if (rate < 8000 || rate > 192000 || channelCount < 1 || channelCount > 8 || bitsPerSample % 8 != 0 ||
        bitsPerSample < 8 || bitsPerSample > 32)
        return -1;
    sampleRate = rate;
    channels = channelCount;
    bytesPerSample = bitsPerSample / 8;
    design();
    return 0;
}

void CEqualizer::design() {
    sections.assign(static_cast<size_t>(channels), {});
    const double* gains = presetGains(preset);
    for (int32_t band = 0; band < kBandCount; ++band) {
        const double frequency = bandFrequency(band);
        if (gains[band] == 0.0 || frequency >= sampleRate * 0.45)
            continue;
        // A peaking section: the bilinear transform of a resonance of the band's gain and width.
        const double a = std::pow(10.0, gains[band] / 40.0);
        const double w0 = 2.0 * M_PI * frequency / sampleRate;
        const double alpha = std::sin(w0) / (2.0 * kEqualizerQ);
        const double a0 = 1.0 + alpha / a;
        CBiquad section;
        section.b0 = (1.0 + alpha * a) / a0;
        section.b1 = -2.0 * std::cos(w0) / a0;
        section.b2 = (1.0 - alpha * a) / a0;
        section.a1 = section.b1;
        section.a2 = (1.0 - alpha / a) / a0;
        for (std::vector<CBiquad>& channel : sections)
            channel.push_back(section);
    }
}

void CEqualizer::reset() {
    for (std::vector<CBiquad>& channel : sections) {
        for (CBiquad& section : channel)
            section.clear();
    }
}

int32_t CEqualizer::process(void* buffer, int32_t byteCount) {
    if (channels == 0 || !buffer || byteCount < 0)
        return -1;
    if (sections.empty() || sections[0].empty())
        return 0;  // flat: the samples pass unchanged
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    const int32_t frames = byteCount / (channels * bytesPerSample);
    for (int32_t frame = 0; frame < frames; ++frame) {
        for (int32_t c = 0; c < channels; ++c) {
            uint8_t* at = bytes + (static_cast<size_t>(frame) * channels + c) * bytesPerSample;
            double value = equalizerReadSample(at, bytesPerSample);
            for (CBiquad& section : sections[static_cast<size_t>(c)])
                value = section.run(value);
            equalizerWriteSample(at, bytesPerSample, value);
        }
    }
    return 0;
}

int32_t CEqualizer::selectPreset(int32_t index) {
    if (index < 0 || index >= kPresetCount)
        return -1;
    preset = index;
    if (channels > 0)
        design();
    return 0;
}

int32_t CEqualizer::getPresetCount() {
    return kPresetCount;
}

const char* CEqualizer::getPresetName(int32_t index) {
    return index >= 0 && index < kPresetCount ? kEqualizerPresets[index].name : nullptr;
}

}  // namespace ulvakit
