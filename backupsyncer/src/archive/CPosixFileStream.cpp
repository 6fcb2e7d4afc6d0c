// Reads a local file's data for the archive writer.
#include "backupsyncerlib/archive/CPosixFileStream.h"

#include "backupsyncerlib/archive/CError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::size_t CPosixFileStream::read(void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, out + done, count - done);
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
    if (::lseek(fd_, static_cast<off_t>(position_ + n), SEEK_SET) < 0)
        throw CError(errc::SeekFailed, "CPosixFileStream: seek failed");
    position_ += n;
    return n;
}

bool CPosixFileStream::isAtEnd() { return atEnd_ || position_ >= getLength(); }

}  // namespace crvarc
