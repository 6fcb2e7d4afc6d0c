// An in-memory byte queue with a stream face on both ends: written blocks are read back in order.
#pragma once

#include <cstdint>
#include <deque>

#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMemoryManager.h"
#include "zimra/IOutStream.h"

namespace zimra {

// Each write becomes one pooled memory block of exactly the written size; reads consume blocks from the front,
// and a block read past goes back to its pool. Closing only changes what
// isClosed and isEndOfStream answer: queued bytes stay readable, and nothing checks the open flag. No lock:
// a producer and a consumer on different threads serialise their calls themselves.
class CBufferedIOStream : public CObject, public virtual IInStream, public virtual IOutStream {
public:
    // With a pool of its own.
    CBufferedIOStream();
    // With the given pool, or one of its own when it is null.
    explicit CBufferedIOStream(const P<IMemoryManager>& memoryManager);
    ~CBufferedIOStream() override;

    // Always 0.
    int64_t getPosition() override;
    // The bytes queued and not yet read or skipped.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // Asking for more than is queued consumes what there is and throws CEndOfStreamError.
    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    // True once closed, whatever is still queued; false while open, also when nothing is queued.
    bool isEndOfStream() override;

    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    void flush() override;

    // Queues the block itself, without a copy; an empty block is ignored.
    virtual void appendBlock(const P<IMemoryBlock>& block);
    // Drops everything queued; the open flag stays.
    virtual void clear();

private:
    // Moves up to n queued bytes to destination (or drops them when it is null); returns the count.
    int32_t consume(uint8_t* destination, int32_t n);

    bool open = true;
    int64_t available = 0;
    int32_t frontOffset = 0;
    std::deque<P<IMemoryBlock>> queue;
    P<IMemoryManager> memoryManager;
};

}  // namespace zimra
