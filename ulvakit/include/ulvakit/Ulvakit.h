// The audio-tools library's exports and the interfaces of the objects it makes: a graphic equaliser and a
// loudness analyser. The program loads the library at run time and reaches everything through these.
#pragma once

#include <cstdint>

namespace ulvakit {

// 19 presets, numbered 0 to 18; 0 is flat. The equaliser works in place on interleaved PCM.
class IEqualizer {
public:
    // Frees the equaliser.
    virtual void release() = 0;
    // 0 on success; 8-, 16-, 24- and 32-bit samples, 1 to 8 channels, 8 to 192 kHz.
    virtual std::int32_t init(std::int32_t sampleRate, std::int32_t channels, std::int32_t bitsPerSample) = 0;
    // Clears the filters' memory.
    virtual void reset() = 0;
    // 0 on success; the bytes are changed in place.
    virtual std::int32_t process(void* buffer, std::int32_t byteCount) = 0;
    // 0 on success; an unknown preset keeps the one selected.
    virtual std::int32_t selectPreset(std::int32_t index) = 0;
    virtual std::int32_t getPresetCount() = 0;
    // The preset's English name, or null.
    virtual const char* getPresetName(std::int32_t index) = 0;

protected:
    ~IEqualizer() = default;
};

// Measures integrated loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative gates).
class INormalizeAnalysator {
public:
    // 0 on success.
    virtual std::int32_t init(std::int32_t channels, std::int32_t bytesPerSample, std::int32_t sampleRate) = 0;
    // 0 on success.
    virtual std::int32_t analyse(const void* data, std::int32_t byteCount) = 0;
    // The loudness in LUFS (dB), -70 for silence.
    virtual double getLevel() = 0;
    virtual void release() = 0;

protected:
    ~INormalizeAnalysator() = default;
};

}  // namespace ulvakit

extern "C" {
// A new equaliser (an ulvakit::IEqualizer).
void* createEqualizer();
// A new loudness analyser (an ulvakit::INormalizeAnalysator).
void* createNormalizeAnalysator();
// The gain for a level difference in dB as a 16.16 fixed-point factor: 65,536 leaves the level as it is.
double convertDeltaDBValue(double deltaDecibels);
}
