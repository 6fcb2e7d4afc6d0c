// The stream objects our engine manager makes.
#pragma once

#include "CReadStreamBase.h"
#include "vexa/CPtr.h"
#include "vexa/IEngineManager.h"

#include <vector>

namespace vexa {

class CMemoryStream final : public CReadStreamBase {
public:
    CMemoryStream(const void* data, std::uint64_t length, void* ownedBlock, BlockRelease release);
    ~CMemoryStream() override;
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    bool hasFailed() override { return false; }
    std::uint64_t getPosition() override { return m_position; }
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_length; }
    bool rewind() override {
        m_position = 0;
        return true;
    }

private:
    const unsigned char* m_data;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
    void* m_ownedBlock;
    BlockRelease m_release;
};

class CZeroStream final : public CReadStreamBase {
public:
    explicit CZeroStream(std::uint64_t length) : m_length(length) {}
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    bool hasFailed() override { return false; }
    std::uint64_t getPosition() override { return m_position; }
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_length; }
    bool rewind() override {
        m_position = 0;
        return true;
    }

private:
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
};

class CSubStream final : public CReadStreamBase {
public:
    CSubStream(IReadStream* parent, std::uint64_t offset, std::uint64_t length);
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    bool hasFailed() override { return m_failed; }
    std::uint64_t getPosition() override { return m_position; }
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_length; }
    bool rewind() override {
        m_position = 0;
        m_failed = false;
        return true;
    }

private:
    CPtr<IReadStream> m_parent;
    std::uint64_t m_offset;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};

class CConcatStream final : public CReadStreamBase {
public:
    CConcatStream(IReadStream* const* streams, std::uint32_t count);
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    bool hasFailed() override { return m_failed; }
    std::uint64_t getPosition() override { return m_position; }
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_ends.empty() ? 0 : m_ends.back(); }
    bool rewind() override;
    std::int64_t reserved1(std::int64_t) override { return 0; }

private:
    void seekPart();

    std::vector<CPtr<IReadStream>> m_parts;
    std::vector<std::uint64_t> m_ends;  // end offset of each part
    std::uint64_t m_position = 0;
    std::size_t m_part = 0;
    bool m_partPositioned = false;
    bool m_failed = false;
};

class CGuardedStream final : public CReadStreamBase {
public:
    CGuardedStream(IReadStream* file, IReadStream* zeros, std::int32_t mode, IVolumeContext* context);
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    bool hasFailed() override { return m_failed; }
    std::uint64_t getPosition() override { return m_position; }
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_size; }
    bool rewind() override;
    std::int64_t reserved1(std::int64_t argument) override { return m_file->reserved1(argument); }
    std::int64_t reserved2(std::int64_t argument) override { return m_file->reserved2(argument); }

private:
    void reportFailure(std::uint64_t position);

    CPtr<IReadStream> m_file;
    CPtr<IVolumeContext> m_context;
    std::int32_t m_mode;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
    bool m_failed = false;
    bool m_padding = false;
    bool m_reported = false;
};

class CDeferredStream final : public CReadStreamBase {
public:
    CDeferredStream(DeferredProducer producer, DeferredRelease release, void* context, std::uint64_t size);
    ~CDeferredStream() override;
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    bool hasFailed() override { return m_failed; }
    std::uint64_t getPosition() override { return m_position; }
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_size; }
    bool rewind() override;

private:
    bool produce();
    void releaseProduced();

    DeferredProducer m_producer;
    DeferredRelease m_release;
    void* m_context;
    std::uint64_t m_size;
    IReadStream* m_produced = nullptr;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};

// The bytes of a block read stream, fetched a few blocks at a time.
class CBlockStreamReader final : public CReadStreamBase {
public:
    CBlockStreamReader(IBlockReadStream* blocks, std::int32_t bufferBlocks);
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    bool hasFailed() override { return m_failed; }
    std::uint64_t getPosition() override { return m_position; }
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_size; }
    bool rewind() override;

private:
    bool fill();

    CPtr<IBlockReadStream> m_blocks;
    std::uint64_t m_blockSize;
    std::uint64_t m_size;
    std::int64_t m_bufferBlocks;
    std::vector<unsigned char> m_buffer;
    std::uint64_t m_bufferStart = 0;  // byte offset of the buffer's first byte
    std::uint64_t m_bufferLength = 0;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};

}  // namespace vexa
