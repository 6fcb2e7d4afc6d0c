// The block ring of the track writing pipeline.
#include "scsi/devices/BlockRing.h"

#include <new>

namespace scsi {

BlockRing::BlockRing(std::uint16_t count, std::uint32_t blockBytes) : m_count(count), m_blockBytes(blockBytes) {
    m_blocks.resize(count);
    m_lengths.assign(count, 0);
    for (auto& block : m_blocks)
        block.reset(new (std::nothrow) std::uint8_t[blockBytes]());
}

bool BlockRing::IsFull() const {
    if (m_count == 0)
        return true;
    return static_cast<std::uint16_t>((m_write + 1) % m_count) == m_read;
}

std::uint8_t* BlockRing::FreeBlock() {
    if (IsFull())
        return nullptr;
    return m_blocks[m_write].get();
}

bool BlockRing::Commit(std::uint32_t length) {
    if (IsFull() || !m_blocks[m_write])
        return false;
    m_lengths[m_write] = length;
    m_write = static_cast<std::uint16_t>((m_write + 1) % m_count);
    return true;
}

std::uint8_t* BlockRing::PeekOldest(std::uint32_t* length) {
    if (IsEmpty()) {
        if (length)
            *length = 0;
        return nullptr;
    }
    if (length)
        *length = m_lengths[m_read];
    return m_blocks[m_read].get();
}

bool BlockRing::ReleaseOldest() {
    if (IsEmpty())
        return false;
    m_read = static_cast<std::uint16_t>((m_read + 1) % m_count);
    return true;
}

}  // namespace scsi
