// The operations every framework stream shares: position, size, closing and the stream's URI.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra {

// Byte counts are signed 32-bit and never negative; positions, sizes and offsets are signed 64-bit.
class IStreamBase : public virtual IBase {
public:
    // The position of the next byte read or written; -1 (or 0) for streams that have none.
    virtual int64_t getPosition() = 0;
    // -1 where the stream has no size.
    virtual int64_t getSize() = 0;
    virtual bool isClosed() = 0;
    // Closing twice is harmless.
    virtual void close() = 0;
    // Null when the stream has no URI.
    virtual P<IURI> getURI() = 0;
};

}  // namespace zimra
