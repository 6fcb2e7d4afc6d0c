// An input stream wrapper that lets a reader look ahead and search before consuming bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CMemoryIOStream.h"
#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IPeekableInStream.h"

namespace zimra {

// Peeked bytes wait in a buffer and are delivered again by the next read; every operation but peek,
// getReadPosition and find first rewinds the look-ahead cursor to the position. Not thread-safe.
class CPeekableInStream : public CObject, public virtual IInStream, public virtual IPeekableInStream {
public:
    explicit CPeekableInStream(const P<IInStream>& source);
    ~CPeekableInStream() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    // Closes the wrapped stream; the peek buffer stays.
    void close() override;
    P<IURI> getURI() override;

    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    int32_t peek(void* destination, int32_t n) override;
    int64_t getReadPosition() override;
    int64_t find(const IMemoryBlock& pattern, int32_t n, ISignal* stop = nullptr) override;
    void restorePeeked() override;
    void discardPeekBuffer() override;

private:
    enum class ReadKind { Fully, Counting, Some };
    enum class SkipKind { Fully, Counting, Some };

    void restore();
    void preparePeek(int32_t n);
    void releaseBuffer();
    int32_t readFromBuffer(void* destination, int32_t n, ReadKind kind);
    int32_t skipInBuffer(int32_t n, SkipKind kind);

    P<IInStream> source;
    P<CMemoryIOStream> buffer;
    // A parser peeks and reads alternately: the block of a drained buffer serves the next one.
    P<IMemoryBlock> spareBlock;
    std::vector<uint8_t> findWindow;
    int64_t pendingRewind = -1;
};

}  // namespace zimra
