// Reads the payload of a sequence of checked packages, verifying each package's CRC.
#pragma once

#include "backupsyncerlib/archive/IPartStream.h"

#include <cstdint>
#include <vector>

namespace crvarc {

class CUnpackagingStream : public IPartStream {
public:
    CUnpackagingStream(IPartStream* source, std::uint64_t payloadSize, std::uint32_t headerSize,
                       std::uint32_t trailerSize, std::uint64_t sourceLength, bool inverted);

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override { return state_ == End && verifiedPosition_ >= verified_.size(); }
    std::uint64_t getPartLength() override { return payloadLength_; }
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override;
    void seek(std::uint64_t position) override;

    void restart(std::uint64_t sourceLength);
    // Bit 1 of the last package: the data continue in the next part.
    bool continues() const { return continues_; }
    bool lastSeen() const { return lastSeen_; }

private:
    enum State { ExpectHeader = 1, InPayload = 2, ExpectTrailer = 3, End = 4 };

    void readSource(void* buffer, std::uint64_t count);
    void readHeader();
    void readTrailer();
    bool loadVerifiedPackage();

    // Packages up to this size are read and checked whole before their bytes are delivered.
    static constexpr std::uint64_t kVerifiedPackageLimit = 16u << 20;

    IPartStream* source_;
    std::uint64_t P_;
    std::uint32_t h_;
    std::uint32_t t_;
    bool inverted_;
    std::uint64_t sourceLength_ = kUnknown;
    std::uint64_t sourceLeft_ = kUnknown;
    std::uint64_t sourceStart_ = 0;
    std::uint64_t payloadLength_ = kUnknown;
    std::uint64_t position_ = 0;
    std::uint64_t payloadLeft_ = 0;
    State state_ = ExpectHeader;
    bool lastSeen_ = false;
    bool continues_ = false;
    bool crcActive_ = true;
    std::uint32_t crc_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> verified_;
    std::size_t verifiedPosition_ = 0;
};

}  // namespace crvarc
