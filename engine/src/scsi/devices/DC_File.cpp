// The block-buffered file: whole blocks are written as they fill, the last part when the file is closed.
#include "scsi/devices/DC_File.h"

#include "scsi/devices/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace scsi {

namespace dcfile_cpp {
bool WriteAll(int fd, const std::uint8_t* data, std::size_t length, std::int64_t offset, int* error) {
    while (length > 0) {
        ssize_t written = ::pwrite(fd, data, length, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}
}  // namespace dcfile_cpp

DC_File::DC_File() = default;

DC_File::~DC_File() { DC_File::Close(); }

bool DC_File::Open(const std::string& path, std::uint32_t blockSize, bool create) {
    Close();
    int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
    m_fd = ::open(path.c_str(), flags, 0644);
    if (m_fd < 0) {
        m_lastError = errno;
        return false;
    }
    m_path = path;
    m_blockSize = blockSize ? blockSize : 2048;
    m_block.assign(m_blockSize, 0);
    m_blockStart = 0;
    m_fill = 0;
    m_dirty = false;
    m_position = 0;
    return true;
}

std::string DC_File::GetErrorText() { return std::strerror(m_lastError); }

bool DC_File::FlushBlock(bool whole) {
    if (!m_dirty)
        return true;
    std::size_t length = whole ? m_blockSize : m_fill;
    if (!dcfile_cpp::WriteAll(m_fd, m_block.data(), length, m_blockStart, &m_lastError))
        return false;
    m_dirty = false;
    return true;
}

bool DC_File::Close() {
    if (m_fd < 0)
        return true;
    // Only the filled part of the last block is written, so the file ends where the data ends.
    if (!FlushBlock(false))
        return false;
    ::close(m_fd);
    m_fd = -1;
    m_block.clear();
    m_blockSize = 0;
    m_fill = 0;
    m_position = 0;
    return true;
}

bool DC_File::Rewind() { return Seek(0, 0); }

bool DC_File::SeekToEnd() { return Seek(0, 2); }

bool DC_File::Seek(std::int64_t offset, int origin) {
    if (m_fd < 0 || !FlushBlock(false))
        return false;
    if (origin == 1)
        offset += Tell();
    else if (origin == 2)
        offset += static_cast<std::int64_t>(GetSize());
    if (offset < 0)
        return false;
    m_position = offset;
    return true;
}

std::int64_t DC_File::Tell() {
    if (m_fd < 0)
        return -1;
    return m_dirty ? m_blockStart + m_fill : m_position;
}

bool DC_File::Write(const void* data, std::uint32_t length) {
    if (m_fd < 0)
        return false;
    const auto* from = static_cast<const std::uint8_t*>(data);
    bool result = true;
    while (length > 0) {
        if (!m_dirty) {
            // Start a block at the position's block boundary, holding what the file already has there.
            m_blockStart = m_position - m_position % m_blockSize;
            m_fill = static_cast<std::uint32_t>(m_position - m_blockStart);
            std::fill(m_block.begin(), m_block.end(), 0);
            ssize_t got = ::pread(m_fd, m_block.data(), m_blockSize, m_blockStart);
            if (got < 0)
                std::fill(m_block.begin(), m_block.end(), 0);
            m_dirty = true;
        }
        std::uint32_t piece = std::min(m_blockSize - m_fill, length);
        std::memcpy(m_block.data() + m_fill, from, piece);
        from += piece;
        length -= piece;
        m_fill += piece;
        m_position = m_blockStart + m_fill;
        if (m_fill == m_blockSize) {
            result = dcfile_cpp::WriteAll(m_fd, m_block.data(), m_blockSize, m_blockStart, &m_lastError);
            m_dirty = false;
            m_fill = 0;
        }
    }
    return result;
}

bool DC_File::Read(void* data, std::uint32_t length) {
    if (m_fd < 0 || !FlushBlock(false))
        return false;
    auto* to = static_cast<std::uint8_t*>(data);
    std::uint32_t done = 0;
    while (done < length) {
        ssize_t got = ::pread(m_fd, to + done, length - done, m_position + done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            m_lastError = errno;
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<std::uint32_t>(got);
    }
    std::memset(to + done, 0, length - done);
    m_position += length;
    return true;
}

bool DC_File::IsOpen() { return m_fd >= 0; }

bool DC_File::Remove() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        m_dirty = false;
    }
    if (m_path.empty() || ::unlink(m_path.c_str()) != 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

std::string DC_File::GetPath() { return m_path; }

std::uint64_t DC_File::GetSize() {
    struct stat facts {};
    std::uint64_t size = 0;
    if (m_fd >= 0 ? ::fstat(m_fd, &facts) == 0 : ::stat(m_path.c_str(), &facts) == 0)
        size = static_cast<std::uint64_t>(facts.st_size);
    if (m_dirty)
        size = std::max<std::uint64_t>(size, static_cast<std::uint64_t>(m_blockStart + m_fill));
    return size;
}

std::uint64_t DC_File::GetFreeSpace() { return FreeBytesOf(m_path); }

void DC_File::SetAsync() {}

std::int16_t DC_File::PollAsync() { return 0; }

std::uint8_t* DC_File::ReadBlock(std::uint32_t length) {
    if (!m_readBlock) {
        m_readBlock.reset(new (std::nothrow) std::uint8_t[kReadBlockSize]);
        if (!m_readBlock) {
            std::fputs("\n*** out of memory ***\n", stdout);
            return nullptr;
        }
    }
    if (length > kReadBlockSize || !Read(m_readBlock.get(), length))
        return nullptr;
    return m_readBlock.get();
}

}  // namespace scsi
