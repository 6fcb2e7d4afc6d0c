// The seekable read-write stream over a memory block, with position markers.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMutex.h"
#include "zimra/ISeekableIOStream.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/ISeekableOutStream.h"
#include "zimra/ISeekableStream.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra {

// The stream's size is its block's size. Every operation holds the stream's own re-entrant mutex, so one
// completes before the next begins; the block itself is not locked against its other holders. After close,
// reads, writes, flush, seeks and markers throw CStreamClosedError; the queries and clear still work.
class CMemoryIOStream : public CObject,
                        public virtual ISeekableStream,
                        public virtual ISeekableInStream,
                        public virtual ISeekableOutStream,
                        public virtual ISeekableIOStream {
public:
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
    };

    // Remembers a position only; it outlives its stream, and any memory stream accepts it.
    class CMarker : public CObject, public virtual IMarker {
    public:
        explicit CMarker(int64_t position) : position(position) {}
        void dispose() override {}
        int64_t getPosition() override { return position; }

    private:
        const int64_t position;
    };

    // Without a block the stream starts empty; a given block is shared, its bytes are the stream's. The URI
    // is cloned.
    explicit CMemoryIOStream(const P<IMemoryBlock>& block = nullptr, const IURI* uri = nullptr);
    ~CMemoryIOStream() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void reset(const P<IStreamMarker>& marker) override;

    // 0 to the size inclusive; anything else throws CInvalidArgError and keeps the position.
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

    // Empties the block and returns to position 0; allowed on a closed stream.
    void clear();
    P<IMemoryBlock> getMemoryBlock();

private:
    void checkOpen() const;
    // The bytes left to read, never negative even when another holder shrank the block.
    int32_t available() const;

    P<IMutex> mutex;
    P<IMemoryBlock> block;
    P<IURI> uri;
    int64_t position = 0;
    bool closed = false;
};

}  // namespace zimra
