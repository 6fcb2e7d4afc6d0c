// Writing a whole read stream to a file.
#include "vexa/StreamFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace vexa {

namespace {
bool allZero(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}
}  // namespace

std::string writeStreamToFile(IReadStream* stream, const std::string& path, bool sparse) {
    if (!stream)
        return "no stream to write";
    if (!stream->rewind())
        return "the stream cannot be read from its start";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return path + ": " + std::strerror(errno);
    // Small enough to stay in the cache between the read and the write; 1 MiB is several times slower.
    constexpr std::size_t kChunk = 256 << 10;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunk]);
    const std::uint64_t size = stream->getSize();
    std::uint64_t written = 0;
    std::string failure;
    while (written < size) {
        const std::uint32_t want = static_cast<std::uint32_t>(std::min<std::uint64_t>(kChunk, size - written));
        const std::uint32_t got = stream->read(buffer.get(), want);
        if (got != want) {
            failure = "the stream failed after " + std::to_string(written + got) + " of " + std::to_string(size) +
                      " bytes";
            break;
        }
        if (sparse && allZero(buffer.get(), got)) {
            written += got;
            continue;
        }
        std::size_t done = 0;
        while (done < got) {
            const ssize_t n = ::pwrite(fd, buffer.get() + done, got - done, static_cast<off_t>(written + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failure = path + ": " + std::strerror(errno);
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (!failure.empty())
            break;
        written += got;
    }
    if (failure.empty() && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        failure = path + ": " + std::strerror(errno);
    if (::close(fd) != 0 && failure.empty())
        failure = path + ": " + std::strerror(errno);
    if (!failure.empty())
        ::unlink(path.c_str());
    return failure;
}

}  // namespace vexa
