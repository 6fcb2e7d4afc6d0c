// The block-buffered file that every object of the class-based design is: the stream interface of devices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scsi {

class DC_File {
public:
    DC_File();
    virtual ~DC_File();
    DC_File(const DC_File&) = delete;
    DC_File& operator=(const DC_File&) = delete;

    // Opens path for reading and writing with blocks of blockSize bytes (created when asked).
    bool Open(const std::string& path, std::uint32_t blockSize, bool create);

    virtual std::string GetErrorText();
    virtual bool Close();
    virtual bool Rewind();
    virtual bool SeekToEnd();
    // origin 0 from the start, 1 from the position, 2 from the end.
    virtual bool Seek(std::int64_t offset, int origin);
    virtual std::int64_t Tell();
    virtual bool Write(const void* data, std::uint32_t length);
    // Bytes past the end of the file read as zeros; reading at the end never fails.
    virtual bool Read(void* data, std::uint32_t length);
    virtual bool IsOpen();
    virtual bool Remove();
    virtual std::string GetPath();
    virtual std::uint64_t GetSize();
    virtual std::uint64_t GetFreeSpace();
    virtual void SetAsync();
    // 0 done, 1 still running, -1 failed.
    virtual std::int16_t PollAsync();
    // Reads length bytes (at most 65535) into the object's own block; null on failure.
    virtual std::uint8_t* ReadBlock(std::uint32_t length);

    static constexpr std::uint32_t kReadBlockSize = 65535;

protected:
    // Writes the pending part of the block; false when the write fails.
    bool FlushBlock(bool whole);

    int m_fd = -1;
    std::string m_path;
    int m_lastError = 0;

private:
    std::unique_ptr<std::uint8_t[]> m_readBlock;
    std::vector<std::uint8_t> m_block;
    std::uint32_t m_blockSize = 0;
    std::int64_t m_blockStart = 0;
    std::uint32_t m_fill = 0;
    bool m_dirty = false;
    std::int64_t m_position = 0;
};

}  // namespace scsi
