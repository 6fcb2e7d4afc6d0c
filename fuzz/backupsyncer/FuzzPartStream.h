// The fuzz input as a one-part, seekable archive stream.
#pragma once

#include "backupsyncerlib/archive/IMultiPartStream.h"

#include <cstddef>
#include <cstdint>

class CFuzzPartStream : public crvarc::IMultiPartStream {
public:
    CFuzzPartStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override { return position_ == size_; }
    std::uint64_t getPartLength() override { return size_; }
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override { return true; }
    void seek(std::uint64_t position) override;
    std::uint64_t getMinPartLength() override { return crvarc::kUnknown; }
    void beginPart(std::uint64_t) override;
    int getPartIndex() override { return parts_ - 1; }
    std::uint64_t getMaxPartLength() override { return crvarc::kUnknown; }
    bool isEndOfStream() override { return isEndOfPart() && parts_ > 0; }
    std::uint64_t estimateLength(std::uint64_t, int* count) override;
    std::uint64_t getTotalPosition() override { return position_; }
    std::uint64_t getOuterPartLength(std::uint64_t) override { return crvarc::kUnknown; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    int parts_ = 0;
};
