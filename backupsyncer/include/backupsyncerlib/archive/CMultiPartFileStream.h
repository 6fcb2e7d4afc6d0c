// Presents one local part file after another as the parts of a multi-part stream.
#pragma once

#include "backupsyncerlib/archive/IMultiPartStream.h"

#include <string>

namespace crvarc {

class CMultiPartFileStream : public IMultiPartStream {
public:
    CMultiPartFileStream() = default;
    ~CMultiPartFileStream() override;
    CMultiPartFileStream(const CMultiPartFileStream&) = delete;
    CMultiPartFileStream& operator=(const CMultiPartFileStream&) = delete;

    // The file the next beginPart opens; a restore passes startOffset 9 (after the signature).
    void setPartFile(const std::string& path, bool isLast, std::uint64_t startOffset = 9,
                     std::uint64_t length = kUnknown);

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override { return fd_ >= 0 && position_ == partLength_; }
    std::uint64_t getPartLength() override { return partLength_; }
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override { return true; }
    void seek(std::uint64_t position) override;

    std::uint64_t getMinPartLength() override { return kUnknown; }
    void beginPart(std::uint64_t maxLength) override;
    int getPartIndex() override { return partCounter_; }
    std::uint64_t getMaxPartLength() override { return maxLength_; }
    bool isEndOfStream() override { return isEndOfPart() && lastOpened_; }
    std::uint64_t estimateLength(std::uint64_t, int* partCount) override;
    std::uint64_t getTotalPosition() override { return totalBefore_ + position_; }
    std::uint64_t getOuterPartLength(std::uint64_t) override { return kUnknown; }

private:
    void close();

    std::string nextPath_;
    bool nextIsLast_ = false;
    std::uint64_t nextStart_ = 9;
    std::uint64_t nextLength_ = kUnknown;
    int fd_ = -1;
    bool lastOpened_ = false;
    int partCounter_ = -1;
    std::uint64_t maxLength_ = kUnknown;
    std::uint64_t partLength_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t totalBefore_ = 0;
    std::uint64_t fileOffset_ = 0;
};

}  // namespace crvarc
