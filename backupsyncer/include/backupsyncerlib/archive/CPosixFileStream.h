// Reads a local file's data for the archive writer.
#pragma once

#include "backupsyncerlib/archive/IStream.h"

#include <string>

namespace crvarc {

class CPosixFileStream : public IStream {
public:
    CPosixFileStream() = default;
    ~CPosixFileStream() override;
    CPosixFileStream(const CPosixFileStream&) = delete;
    CPosixFileStream& operator=(const CPosixFileStream&) = delete;

    // Never follows a symbolic link in the last component.
    void open(const std::string& path);
    void close();

    std::uint64_t getLength() override;
    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    std::uint64_t getPosition() override { return position_; }
    bool isAtEnd() override;
    void release() override { delete this; }

private:
    void findExtent(std::uint64_t at);

    int fd_ = -1;
    std::uint64_t extentStart_ = 0;  // [extentStart_, holeEnd_) is a hole, [holeEnd_, dataEnd_) data
    std::uint64_t holeEnd_ = 0;
    std::uint64_t dataEnd_ = 0;
    std::uint64_t position_ = 0;
    bool atEnd_ = false;
};

}  // namespace crvarc
