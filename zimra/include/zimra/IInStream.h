// The input side of the framework's streams.
#pragma once

#include <cstdint>

#include "zimra/IStreamBase.h"

namespace zimra {

class IOutStream;
class ISignal;

class IInStream : public virtual IStreamBase {
public:
    // Copies the rest of this stream into `out` through `buffer` (allocated for the copy when null) until
    // this stream ends or `stop` is set. Shared by every input stream; implementations leave it alone.
    virtual void copyTo(IOutStream& out, void* buffer = nullptr, int32_t bufferSize = 1024,
                        ISignal* stop = nullptr);
    // Exactly n bytes, or the bytes there are consumed and CEndOfStreamError thrown.
    virtual void readFully(void* destination, int32_t n) = 0;
    // Up to n bytes; a short count is normal, 0 at the end.
    virtual int32_t read(void* destination, int32_t n) = 0;
    // The contract of read; wrappers pass it on to the wrapped stream's readSome.
    virtual int32_t readSome(void* destination, int32_t n) = 0;
    virtual void skipFully(int32_t n) = 0;
    virtual int32_t skip(int32_t n) = 0;
    virtual int32_t skipSome(int32_t n) = 0;
    // True when no further byte can be read.
    virtual bool isEndOfStream() = 0;
};

}  // namespace zimra
