// A stream that reads and writes; its write operations behave like those of IOutStream.
#pragma once

#include <cstdint>

#include "zimra/IInStream.h"

namespace zimra {

// Derives from the input side only and declares the writes again: a read-write class implements this and
// IOutStream, and one override serves both.
class IIOStream : public virtual IInStream {
public:
    virtual void writeFully(const void* source, int32_t n) = 0;
    virtual int32_t write(const void* source, int32_t n) = 0;
    virtual void flush() = 0;
};

}  // namespace zimra
