// A ring of large blocks that decouples reading a source from writing a drive.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace scsi {

class BlockRing {
public:
    // Blocks that cannot be allocated stay missing; Commit refuses them.
    BlockRing(std::uint16_t count, std::uint32_t blockBytes);

    // Holds at most count - 1 filled blocks.
    bool IsEmpty() const { return m_read == m_write; }
    bool IsFull() const;
    // The block at the write index; null when the ring is full or the block is missing.
    std::uint8_t* FreeBlock();
    bool Commit(std::uint32_t length);
    // The oldest filled block and its length; null and 0 when empty.
    std::uint8_t* PeekOldest(std::uint32_t* length);
    bool ReleaseOldest();

    std::uint16_t ReadIndex() const { return m_read; }
    std::uint16_t WriteIndex() const { return m_write; }
    std::uint16_t Count() const { return m_count; }
    std::uint32_t BlockBytes() const { return m_blockBytes; }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> m_blocks;
    std::vector<std::uint32_t> m_lengths;
    std::uint16_t m_read = 0;
    std::uint16_t m_write = 0;
    std::uint16_t m_count;
    std::uint32_t m_blockBytes;
};

}  // namespace scsi
