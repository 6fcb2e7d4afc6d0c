// The "zlib" compression method: deflate at the default level, with sync flushes on request.
#pragma once

#include "backupsyncerlib/archive/ICompressor.h"

#include <zlib.h>

namespace crvarc {

class CZLibCompressor : public ICompressor {
public:
    CZLibCompressor();
    ~CZLibCompressor() override;
    CZLibCompressor(const CZLibCompressor&) = delete;
    CZLibCompressor& operator=(const CZLibCompressor&) = delete;

    // zlib's worst case for one deflate call of up to 2^31 - 1 bytes.
    static std::uint64_t bound(std::uint64_t inputSize);

    const char* getName() override { return "zlib"; }
    std::uint64_t getMaxCompressedSize(std::uint64_t inputSize) override;
    std::uint64_t getMaxInputSize(std::uint64_t outputSize) override;
    bool isSizeExact() override { return false; }
    std::uint64_t getExactCompressedSize(std::uint64_t) override;
    void begin() override;
    bool needsInput() override;
    void setInput(const void* data, std::size_t count) override;
    std::size_t readOutput(void* buffer, std::size_t capacity) override;
    void flush() override;
    void finish() override;
    bool isFinishing() override { return finishRequested_ || ended_; }
    void end() override;

private:
    z_stream stream_{};
    // Long runs of zeros (holes of sparse files) are deflated with run-length matching, which is
    // many times faster there; input that asks for a change waits until the parameters are switched.
    int strategy_ = Z_DEFAULT_STRATEGY;
    int wantedStrategy_ = Z_DEFAULT_STRATEGY;
    const void* heldInput_ = nullptr;
    std::size_t heldCount_ = 0;
    bool holding_ = false;
    bool initialised_ = false;
    bool finishRequested_ = false;
    bool ended_ = false;
    bool flushRequested_ = false;
};

}  // namespace crvarc
