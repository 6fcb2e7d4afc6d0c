// Reads a source stream through a decompressor.
#pragma once

#include "backupsyncerlib/archive/IDecompressor.h"
#include "backupsyncerlib/archive/IPartStream.h"

#include <cstdint>
#include <vector>

namespace crvarc {

class CDecompressingStream : public IPartStream {
public:
    CDecompressingStream(IPartStream* source, std::uint64_t sourceLength, IDecompressor* decompressor,
                         std::size_t bufferSize = 65536);

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override { return ended_; }
    std::uint64_t getPartLength() override { return kUnknown; }
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override { return false; }
    void seek(std::uint64_t position) override;

    void restart(std::uint64_t sourceLength);

private:
    IPartStream* source_;
    std::uint64_t sourceLength_;
    IDecompressor* decompressor_;
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> scratch_;
    std::uint64_t consumed_ = 0;
    std::uint64_t position_ = 0;
    bool inputExhausted_ = false;
    bool ended_ = false;
};

}  // namespace crvarc
