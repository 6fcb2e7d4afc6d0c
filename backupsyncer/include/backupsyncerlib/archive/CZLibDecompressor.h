// Inflates the "zlib" compression method.
#pragma once

#include "backupsyncerlib/archive/IDecompressor.h"

#include <zlib.h>

namespace crvarc {

class CZLibDecompressor : public IDecompressor {
public:
    CZLibDecompressor() = default;
    ~CZLibDecompressor() override;
    CZLibDecompressor(const CZLibDecompressor&) = delete;
    CZLibDecompressor& operator=(const CZLibDecompressor&) = delete;

    const char* getName() override { return "zlib"; }
    void begin() override;
    void end() override;
    bool needsInput() override;
    void setInput(const void* data, std::size_t count) override;
    std::size_t readOutput(void* buffer, std::size_t capacity) override;
    void finish() override { finishing_ = true; }
    bool isFinished() override { return finished_; }
    void reset() override { begin(); }

private:
    z_stream stream_{};
    bool initialised_ = false;
    bool finishing_ = false;
    bool finished_ = false;
};

}  // namespace crvarc
