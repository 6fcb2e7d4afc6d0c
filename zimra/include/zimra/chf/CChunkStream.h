// Stream over one chunk's payload inside an underlying stream; grows the chunk when written past its end.
#pragma once

#include <cstdint>

#include "zimra/chf/IChunkSpaceListener.h"
#include "zimra/chf/IStream.h"

namespace chf {

class IChunkHolder;

class CChunkStream : public IStream, public virtual IChunkSpaceListener {
public:
    // Takes a reference to holder (null for a file) and to stream. start is the absolute
    // position of the payload, which the 8-byte size field directly precedes.
    CChunkStream(IChunkHolder* holder, IStream* stream, std::uint64_t start, std::uint64_t size);

    void addRef() override;
    // The last release writes a changed payload size back into the chunk's size field,
    // then lets go of the holder and the underlying stream. A failed write-back is
    // raised after the object is gone.
    void release() override;
    // Relative to the payload start; getSize is the live payload size.
    std::uint64_t getPosition() override;
    std::uint64_t getSize() override;
    void seek(std::uint64_t position) override;
    void write(const void* data, int length) override;
    void read(void* buffer, int length) override;
    void insert(std::uint64_t count) override;
    void remove(std::uint64_t count) override;

    void spaceInserted(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) override;
    void spaceRemoved(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) override;

protected:
    ~CChunkStream() override;

    // Moves this payload for a change elsewhere in the underlying stream, without passing it on.
    void followInsertion(std::uint64_t position, std::uint64_t count);
    void followRemoval(std::uint64_t position, std::uint64_t count);
    // Absolute position of a relative one; raises when it does not fit in 64 bits.
    std::uint64_t absolute(std::uint64_t relative) const;

    IChunkHolder* holder_;
    IStream* stream_;
    std::uint64_t start_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::uint64_t storedSize_;
    bool deleted_ = false;

private:
    friend class CChunkIterator;

    void writeBackSize();

    int refs_ = 1;
    CChunkStream* nextSibling_ = nullptr;
    CChunkStream* previousSibling_ = nullptr;
};

}  // namespace chf
