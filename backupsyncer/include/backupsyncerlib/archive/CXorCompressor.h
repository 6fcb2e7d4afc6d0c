// The "xor" method: a keyless chained XOR whose output is exactly as long as its input.
#pragma once

#include "backupsyncerlib/archive/ICompressor.h"

#include <cstdint>

namespace crvarc {

class CXorCompressor : public ICompressor {
public:
    const char* getName() override { return "xor"; }
    std::uint64_t getMaxCompressedSize(std::uint64_t inputSize) override { return inputSize; }
    std::uint64_t getMaxInputSize(std::uint64_t outputSize) override { return outputSize; }
    bool isSizeExact() override { return true; }
    std::uint64_t getExactCompressedSize(std::uint64_t inputSize) override { return inputSize; }
    void begin() override;
    bool needsInput() override { return !ended_ && !finishRequested_ && left_ == 0; }
    void setInput(const void* data, std::size_t count) override;
    std::size_t readOutput(void* buffer, std::size_t capacity) override;
    void flush() override {}
    void finish() override;
    bool isFinishing() override { return finishRequested_ || ended_; }
    void end() override;

private:
    const std::uint8_t* input_ = nullptr;
    std::size_t left_ = 0;
    std::uint8_t previous_ = 0;
    bool initialised_ = false;
    bool finishRequested_ = false;
    bool ended_ = false;
};

}  // namespace crvarc
