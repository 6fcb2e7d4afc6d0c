// Writing a whole read stream to a file.
#include "vexa/StreamFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace streamfile {

bool allZero(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

std::string describe(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// Where the bytes really go: a symbolic link is followed, so that the link itself stays.
bool resolveTarget(const std::string& path, std::string& target, std::string& failure) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            failure = describe(path, errno);
            return false;
        }
        target = path;
        return true;
    }
    if (!S_ISLNK(st.st_mode)) {
        target = path;
        return true;
    }
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) {
        failure = path + ": a symbolic link to nothing (" + std::strerror(errno) + ")";
        return false;
    }
    target = resolved;
    return true;
}

// Copies the stream into `fd` from its start; `seekable` allows holes for runs of zeros.
std::string copyStream(IReadStream* stream, int fd, const std::string& path, bool sparse, bool seekable) {
    // Small enough to stay in the cache between the read and the write; 1 MiB is several times slower.
    constexpr std::size_t kChunk = 256 << 10;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunk]);
    const std::uint64_t size = stream->getSize();
    std::uint64_t written = 0;
    while (written < size) {
        const std::uint32_t want = static_cast<std::uint32_t>(std::min<std::uint64_t>(kChunk, size - written));
        const std::uint32_t got = stream->read(buffer.get(), want);
        if (got != want)
            return "the image could not be read: it failed after " + std::to_string(written + got) + " of " +
                   std::to_string(size) + " bytes";
        if (sparse && seekable && allZero(buffer.get(), got)) {
            written += got;
            continue;
        }
        std::size_t done = 0;
        while (done < got) {
            const ssize_t n = seekable ? ::pwrite(fd, buffer.get() + done, got - done, static_cast<off_t>(written + done))
                                       : ::write(fd, buffer.get() + done, got - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return describe(path, n < 0 ? errno : EIO);
            done += static_cast<std::size_t>(n);
        }
        written += got;
    }
    if (seekable && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        return describe(path, errno);
    return {};
}

// A device or pipe is written in place: it is never truncated, replaced or removed.
std::string writeInPlace(IReadStream* stream, const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return describe(path, errno);
    std::string failure = copyStream(stream, fd, path, false, false);
    if (::close(fd) != 0 && failure.empty())
        failure = describe(path, errno);
    return failure;
}

// A regular file is written to a new file beside it, which replaces it only once complete, so
// that a failure leaves whatever was there before untouched.
std::string writeBeside(IReadStream* stream, const std::string& target, bool sparse, const struct stat* existing) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return describe(folder, errno) + " (cannot create a file beside " + name + ")";
    // mkstemp makes the file private; give it the mode the old file had, or the usual one.
    mode_t mode = 0666;
    if (existing) {
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    std::string failure;
    if (::fchmod(fd, mode) != 0)
        failure = describe(temporary, errno);
    if (failure.empty())
        failure = copyStream(stream, fd, temporary, sparse, true);
    if (failure.empty() && ::fdatasync(fd) != 0)
        failure = describe(temporary, errno);
    if (::close(fd) != 0 && failure.empty())
        failure = describe(temporary, errno);
    if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = describe(target, errno);
    if (!failure.empty())
        ::unlink(temporary.c_str());  // only ever the file this run made
    return failure;
}

}  // namespace streamfile

std::string writeStreamToFile(IReadStream* stream, const std::string& path, bool sparse) {
    if (!stream)
        return "no stream to write";
    if (path.empty())
        return "no file name to write to";
    std::string target;
    std::string failure;
    if (!streamfile::resolveTarget(path, target, failure))
        return failure;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return streamfile::describe(target, errno);
    if (exists && S_ISDIR(st.st_mode))
        return target + ": is a folder";
    if (!stream->rewind())
        return "the image cannot be read from its start";
    if (exists && !S_ISREG(st.st_mode))
        return streamfile::writeInPlace(stream, target);
    return streamfile::writeBeside(stream, target, sparse, exists ? &st : nullptr);
}

}  // namespace vexa
