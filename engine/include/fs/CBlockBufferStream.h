// A run of blocks of a block buffer handed to the engine as its block read stream.
#pragma once

#include "fs/IBlockBuffer.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IBlockReadStream.h"
#include "vexa/IVolumeContext.h"

namespace fs {

class CBlockBufferStream final : public vexa::CInterface_Impl<vexa::IBlockReadStream, vexa::iid::BlockReadStream> {
public:
    // `buffer` must outlive the stream; without a context the engine's default one is taken.
    CBlockBufferStream(IBlockBuffer* buffer, std::int64_t start, std::int64_t count, vexa::IVolumeContext* context);

    std::int32_t reservedQuery(std::int32_t) override { return 0; }
    std::int64_t getBlockSize() override { return m_buffer->getBlockSize(); }
    std::int64_t getBlockCount() override { return m_count; }
    std::uint64_t getSize() override {
        return static_cast<std::uint64_t>(m_count) * static_cast<std::uint64_t>(getBlockSize());
    }
    bool rewind() override {
        m_position = m_start;
        m_flag = false;
        return true;
    }
    std::uint64_t readBlocks(void* destination, std::int64_t blocks) override;
    bool skipBlocks(std::int64_t blocks) override;
    bool isAtEnd() override { return m_position >= m_start + m_count; }
    bool hasFailed() override { return m_flag; }
    bool reservedTrue() override { return true; }
    std::int64_t getPosition() override { return m_position - m_start; }
    std::uint64_t getBytePosition() override {
        return static_cast<std::uint64_t>(m_position - m_start) * static_cast<std::uint64_t>(getBlockSize());
    }
    std::int64_t reservedNone() override { return -1; }

private:
    ~CBlockBufferStream() override = default;

    IBlockBuffer* m_buffer;
    vexa::CPtr<vexa::IVolumeContext> m_context;
    std::int64_t m_start;
    std::int64_t m_count;
    std::int64_t m_position;
    bool m_flag = false;
};

}  // namespace fs
