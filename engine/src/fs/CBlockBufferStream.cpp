// A run of a block buffer read as the engine's block read stream.
#include "fs/CBlockBufferStream.h"

#include "vexa/EngineRoot.h"

namespace fs {

CBlockBufferStream::CBlockBufferStream(IBlockBuffer* buffer, std::int64_t start, std::int64_t count,
                                       vexa::IVolumeContext* context)
    : m_buffer(buffer),
      m_context(context ? vexa::CPtr<vexa::IVolumeContext>::retain(context)
                        : vexa::CPtr<vexa::IVolumeContext>::adopt(vexa::defaultVolumeContext())),
      m_start(start),
      m_count(count),
      m_position(start) {}

std::uint64_t CBlockBufferStream::readBlocks(void* destination, std::int64_t blocks) {
    std::int64_t n = blocks;
    if (n > m_start + m_count - m_position)
        n = m_start + m_count - m_position;
    if (n <= 0)
        return 0;
    m_buffer->read(m_position, destination, n);
    m_position += n;
    return static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(getBlockSize());
}

bool CBlockBufferStream::skipBlocks(std::int64_t blocks) {
    if (m_position + blocks > m_start + m_count)
        return false;
    m_position += blocks;
    return true;
}

}  // namespace fs
