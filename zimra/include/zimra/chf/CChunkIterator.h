// Walks, opens and inserts the chunks inside one chunk's payload, keeping open children in step.
#pragma once

#include <cstdint>

#include "zimra/chf/CChunkStream.h"
#include "zimra/chf/ChunkId.h"
#include "zimra/chf/IChunkHolder.h"

namespace chf {

class CChunkIterator : public CChunkStream, public IChunkHolder {
public:
    CChunkIterator(IChunkHolder* holder, IStream* stream, std::uint64_t start, std::uint64_t size);

    void addRef() override { CChunkStream::addRef(); }
    void release() override { CChunkStream::release(); }

    void spaceInserted(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) override;
    void spaceRemoved(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) override;
    void detach(CChunkStream* child) override;

    // Back to before the first chunk.
    void rewind();
    // Before the chunk whose header is at the given offset of the payload.
    void seekChunk(std::uint64_t offset);
    // Moves to the next chunk; false at the end of the payload. Raises when the chunk's
    // declared size reaches beyond the payload.
    bool next();
    ChunkId getId() const { return currentId_; }
    // The current chunk's payload size, 0 without a current chunk.
    std::uint64_t getChunkSize() const { return currentValid_ ? currentSize_ : 0; }

    // Inserts a chunk with a zero-filled payload at the current offset and makes it the
    // current chunk. The caller owns one reference to the returned iterator.
    CChunkIterator* insertChunk(ChunkId id, std::uint64_t payloadSize);
    // insertChunk, then moves past the new chunk, ready to append the next one.
    CChunkIterator* addChunk(ChunkId id, std::uint64_t payloadSize);
    // Children over the current chunk's payload; the caller owns one reference.
    CChunkIterator* openIterator();
    CChunkStream* openStream();

protected:
    ~CChunkIterator() override;

private:
    void link(CChunkStream* child);
    void forgetCurrent();
    std::uint64_t currentPayloadStart() const;

    CChunkStream* firstChild_ = nullptr;
    ChunkId currentId_ = 0;
    std::uint64_t currentSize_ = 0;
    std::uint64_t currentOffset_ = 0;
    bool currentValid_ = false;
    bool creating_ = false;
};

}  // namespace chf
