// Looking at the bytes ahead of an input stream's position without consuming them.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IMemoryBlock.h"

namespace zimra {

class ISignal;

class IPeekableInStream : public virtual IBase {
public:
    // Copies up to n bytes behind the look-ahead cursor and moves the cursor behind them; consecutive peeks
    // see consecutive bytes. Fewer than n only at the end of the data.
    virtual int32_t peek(void* destination, int32_t n) = 0;
    // The position of the look-ahead cursor.
    virtual int64_t getReadPosition() = 0;
    // The offset from the look-ahead cursor of the first occurrence of the pattern within the next n bytes,
    // or -1. Consumes nothing; afterwards the look-ahead cursor is back at the position.
    virtual int64_t find(const IMemoryBlock& pattern, int32_t n, ISignal* stop = nullptr) = 0;
    // The next peek starts at the position again.
    virtual void restorePeeked() = 0;
    // Drops the peeked bytes that were not read: the next read continues with the wrapped stream.
    virtual void discardPeekBuffer() = 0;
};

}  // namespace zimra
