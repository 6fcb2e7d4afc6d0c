// Converts interleaved 16-bit PCM between sample rates and between mono and stereo by 16.16 fixed-point
// linear interpolation, as much at a time as input and room allow.
#pragma once

#include <cstdint>

class CPcmRateStepper {
public:
    CPcmRateStepper() { init(); }

    // 44,100 Hz stereo on both sides, no input, no room, position 0.
    void init();
    // 100 to 96,000 Hz and 1 or 2 channels; false (and no change) for other values.
    bool setSourceRate(int32_t rate);
    bool setSourceChannels(int32_t channels);
    bool setTargetRate(int32_t rate);
    bool setTargetChannels(int32_t channels);
    void setSource(const int16_t* samples, int32_t frames);
    void setTarget(int16_t* samples, int32_t frames);
    // Advances both sides; either count may be null. When the input runs out the rest of it counts as
    // consumed and the position keeps the phase for the next input.
    void process(int32_t* framesConsumed, int32_t* framesProduced);

    uint32_t getPosition() const { return position; }

private:
    void writeFrame(int32_t left, int32_t right);

    int32_t sourceRate;
    int32_t sourceChannels;
    const int16_t* source;
    int32_t sourceFramesLeft;
    int32_t targetRate;
    int32_t targetChannels;
    int16_t* target;
    int32_t targetFramesLeft;
    uint32_t position;
};
