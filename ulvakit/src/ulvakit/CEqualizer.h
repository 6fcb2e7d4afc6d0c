// The graphic equaliser: ten peaking bands an octave apart, from 31 Hz to 16 kHz.
#pragma once

#include <cstdint>
#include <vector>

#include "CBiquad.h"
#include "ulvakit/Ulvakit.h"

namespace ulvakit {

class CEqualizer final : public IEqualizer {
public:
    static constexpr int32_t kBandCount = 10;
    static constexpr int32_t kPresetCount = 19;

    void release() override;
    int32_t init(int32_t sampleRate, int32_t channels, int32_t bitsPerSample) override;
    void reset() override;
    int32_t process(void* buffer, int32_t byteCount) override;
    int32_t selectPreset(int32_t index) override;
    int32_t getPresetCount() override;
    const char* getPresetName(int32_t index) override;

    // The gains of a preset in dB, one per band.
    static const double* presetGains(int32_t index);
    static double bandFrequency(int32_t band);

private:
    void design();

    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t bytesPerSample = 0;
    int32_t preset = 0;
    // Per channel, the active bands' sections.
    std::vector<std::vector<CBiquad>> sections;
};

}  // namespace ulvakit
