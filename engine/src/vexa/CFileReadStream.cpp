// A read stream over a file on disk.
#include "vexa/CFileReadStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

CFileReadStream* CFileReadStream::open(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return nullptr;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return nullptr;
    }
    const EngineTime modified =
        engineTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, localOffsetNanos(st.st_mtim.tv_sec));
    return new CFileReadStream(path, static_cast<std::uint64_t>(st.st_size), modified);
}

CFileReadStream::CFileReadStream(std::string path, std::uint64_t size, const EngineTime& modified)
    : m_path(std::move(path)), m_size(size), m_modified(modified) {}

CFileReadStream::~CFileReadStream() { closeFile(); }

void CFileReadStream::closeFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CFileReadStream::QueryInterface(InterfaceId id, void** out) {
    if (id == kPrivateId) {
        *out = this;
        AddRef();
        return true;
    }
    if (id == iid::ReadStreamAlias)
        id = iid::ReadStream;
    return CInterface_Impl::QueryInterface(id, out);
}

std::uint32_t CFileReadStream::read(void* buffer, std::uint32_t length) {
    if (m_failed || m_position >= m_size || length == 0)
        return 0;
    if (m_fd < 0) {
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            m_errno = errno;
            m_failed = true;
            return 0;
        }
        if (m_size >= (1u << 20))
            ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    std::uint64_t want = length;
    if (want > m_size - m_position)
        want = m_size - m_position;
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint64_t done = 0;
    while (done < want) {
        const ssize_t got = ::pread(m_fd, out + done, want - done, static_cast<off_t>(m_position + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            m_errno = errno;
            m_failed = true;
            break;
        }
        if (got == 0) {
            // The file shrank since it was examined.
            m_errno = ENODATA;
            m_failed = true;
            break;
        }
        done += static_cast<std::uint64_t>(got);
    }
    // A file that grew would otherwise be cut at its old size without a word: the last bytes are
    // held back so that the reader sees the failure.
    if (!m_failed && m_position + done >= m_size && !sizeUnchanged())
        return 0;
    m_position += done;
    // Images list many files; none keeps a descriptor once read through.
    if (m_position >= m_size || m_failed)
        closeFile();
    return static_cast<std::uint32_t>(done);
}

bool CFileReadStream::sizeUnchanged() {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        m_errno = errno;
        m_failed = true;
    } else if (static_cast<std::uint64_t>(st.st_size) != m_size) {
        m_changedSize = static_cast<std::uint64_t>(st.st_size);
        m_errno = st.st_size < static_cast<off_t>(m_size) ? ENODATA : EFBIG;
        m_failed = true;
    }
    if (m_failed)
        closeFile();
    return !m_failed;
}

std::string CFileReadStream::failureReason() const {
    if (!m_failed)
        return {};
    if (m_changedSize != 0 || m_errno == EFBIG)
        return "it changed size while the image was made (" + std::to_string(m_size) + " bytes when added, " +
               std::to_string(m_changedSize) + " bytes now)";
    if (m_errno == ENODATA)
        return "it became shorter while the image was made (" + std::to_string(m_size) + " bytes when added)";
    return std::strerror(m_errno);
}

bool CFileReadStream::readExact(void* buffer, std::uint32_t length) {
    if (m_position + length > m_size)
        return false;
    return read(buffer, length) == length;
}

bool CFileReadStream::skip(std::uint64_t length) {
    if (length > m_size - m_position)
        return false;
    m_position += length;
    return true;
}

bool CFileReadStream::rewind() {
    m_position = 0;
    m_failed = false;
    m_errno = 0;
    m_changedSize = 0;
    return true;
}

}  // namespace vexa
