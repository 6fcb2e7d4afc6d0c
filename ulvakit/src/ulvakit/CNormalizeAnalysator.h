// The loudness analyser: integrated loudness after ITU-R BS.1770.
#pragma once

#include <cstdint>
#include <vector>

#include "CBiquad.h"
#include "ulvakit/Ulvakit.h"

namespace ulvakit {

class CNormalizeAnalysator final : public INormalizeAnalysator {
public:
    int32_t init(int32_t channels, int32_t bytesPerSample, int32_t sampleRate) override;
    int32_t analyse(const void* data, int32_t byteCount) override;
    double getLevel() override;
    void release() override;

private:
    int32_t channels = 0;
    int32_t bytesPerSample = 0;
    int32_t sampleRate = 0;
    std::vector<double> weights;
    std::vector<CBiquad> shelves;
    std::vector<CBiquad> highPasses;
    // Sums of the weighted squares of 100 ms steps; four make one 400 ms block.
    std::vector<double> steps;
    double current = 0.0;
    int32_t currentFrames = 0;
    int32_t stepFrames = 0;
};

}  // namespace ulvakit
