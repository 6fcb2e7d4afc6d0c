// Undoes the "xor" method.
#pragma once

#include "backupsyncerlib/archive/IDecompressor.h"

#include <cstdint>

namespace crvarc {

class CXorDecompressor : public IDecompressor {
public:
    const char* getName() override { return "xor"; }
    void begin() override;
    void end() override { begin(); }
    bool needsInput() override { return left_ == 0 && !finishing_; }
    void setInput(const void* data, std::size_t count) override;
    std::size_t readOutput(void* buffer, std::size_t capacity) override;
    void finish() override { finishing_ = true; }
    bool isFinished() override { return finishing_ && left_ == 0; }
    void reset() override { begin(); }

private:
    const std::uint8_t* input_ = nullptr;
    std::size_t left_ = 0;
    std::uint8_t previous_ = 0;
    bool finishing_ = false;
};

}  // namespace crvarc
