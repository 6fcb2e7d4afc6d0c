// Presents one local part file after another as the parts of a multi-part stream.
#include "backupsyncerlib/archive/CMultiPartFileStream.h"

#include "backupsyncerlib/archive/CError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crvarc {

CMultiPartFileStream::~CMultiPartFileStream() { close(); }

void CMultiPartFileStream::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void CMultiPartFileStream::setPartFile(const std::string& path, bool isLast, std::uint64_t startOffset,
                                       std::uint64_t length) {
    nextPath_ = path;
    nextIsLast_ = isLast;
    nextStart_ = startOffset;
    nextLength_ = length;
}

void CMultiPartFileStream::beginPart(std::uint64_t maxLength) {
    if (lastOpened_)
        throw CError(errc::NoMoreParts, "CMultiPartFileStream: no more parts");
    totalBefore_ += position_;
    close();
    fd_ = ::open(nextPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        close();
        throw CError(errc::CannotOpen, "CMultiPartFileStream: error opening file");
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    fileOffset_ = nextStart_;
    if (nextLength_ != kUnknown)
        partLength_ = nextLength_;
    else
        partLength_ = fileSize > nextStart_ ? fileSize - nextStart_ : 0;
    lastOpened_ = nextIsLast_;
    maxLength_ = maxLength;
    partCounter_ += 1;
    position_ = 0;
}

std::size_t CMultiPartFileStream::read(void* buffer, std::size_t count) {
    if (fd_ < 0)
        return 0;
    const std::uint64_t left = partLength_ - position_;
    const std::size_t n = static_cast<std::size_t>(count < left ? count : left);
    if (!buffer) {
        position_ += n;
        return n;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(fileOffset_ + position_ + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw CError(errc::UnexpectedEnd, "CMultiPartFileStream: read failed");
        done += static_cast<std::size_t>(got);
    }
    position_ += n;
    return n;
}

std::uint64_t CMultiPartFileStream::skip(std::uint64_t count) {
    const std::uint64_t left = partLength_ - position_;
    const std::uint64_t n = count < left ? count : left;
    position_ += n;
    return n;
}

void CMultiPartFileStream::seek(std::uint64_t position) {
    if (position > partLength_)
        throw CError(errc::InvalidArgument, "");
    if (fd_ < 0)
        throw CError(errc::SeekFailed, "CMultiPartFileStream: seek failed");
    position_ = position;
}

std::uint64_t CMultiPartFileStream::estimateLength(std::uint64_t, int* partCount) {
    if (partCount)
        *partCount = -1;
    return kUnknown;
}

}  // namespace crvarc
