// Reads a local file's data for the archive writer.
#include "backupsyncerlib/archive/CPosixFileStream.h"

#include "backupsyncerlib/archive/CError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace crvarc {

CPosixFileStream::~CPosixFileStream() { close(); }

void CPosixFileStream::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        throw CError(errc::CannotOpen, "CPosixFileStream: error opening file");
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        close();
        throw CError(errc::CannotOpen, "CPosixFileStream: error opening file");
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    position_ = 0;
    atEnd_ = false;
    extentStart_ = 0;
    holeEnd_ = 0;
    dataEnd_ = 0;
}

void CPosixFileStream::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::uint64_t CPosixFileStream::getLength() {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return ~std::uint64_t{0};
    return static_cast<std::uint64_t>(info.st_size);
}

void CPosixFileStream::findExtent(std::uint64_t at) {
    // Holes read as zeros without asking the disk, so that sparse files cost no reading.
    const off_t data = ::lseek(fd_, static_cast<off_t>(at), SEEK_DATA);
    if (data < 0) {
        const bool holeToEnd = errno == ENXIO;
        holeEnd_ = holeToEnd ? std::max(at, getLength()) : at;
        dataEnd_ = holeToEnd ? holeEnd_ : ~std::uint64_t{0};
        return;
    }
    if (static_cast<std::uint64_t>(data) > at) {
        holeEnd_ = static_cast<std::uint64_t>(data);
        dataEnd_ = holeEnd_;
        return;
    }
    const off_t hole = ::lseek(fd_, static_cast<off_t>(at), SEEK_HOLE);
    holeEnd_ = at;
    dataEnd_ = hole <= static_cast<off_t>(at) ? ~std::uint64_t{0} : static_cast<std::uint64_t>(hole);
}

std::size_t CPosixFileStream::read(void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = position_ + done;
        if (at >= dataEnd_ || at < extentStart_) {
            findExtent(at);
            extentStart_ = at;
        }
        if (at < holeEnd_) {
            const std::size_t zeros = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, holeEnd_ - at));
            std::memset(out + done, 0, zeros);
            done += zeros;
            continue;
        }
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, dataEnd_ - at));
        const ssize_t got = want == 0 ? 0 : ::pread(fd_, out + done, want, static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw CError(errc::UnexpectedEnd, "CPosixFileStream: read failed");
        }
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    position_ += done;
    return done;
}

std::uint64_t CPosixFileStream::skip(std::uint64_t count) {
    const std::uint64_t length = getLength();
    const std::uint64_t left = length > position_ ? length - position_ : 0;
    const std::uint64_t n = count < left ? count : left;
    position_ += n;
    return n;
}

bool CPosixFileStream::isAtEnd() { return atEnd_ || position_ >= getLength(); }

}  // namespace crvarc
