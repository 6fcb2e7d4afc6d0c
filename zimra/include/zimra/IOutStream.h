// The output side of the framework's streams.
#pragma once

#include <cstdint>

#include "zimra/IStreamBase.h"

namespace zimra {

class IInStream;
class ISignal;

class IOutStream : public virtual IStreamBase {
public:
    // Copies the rest of `in` into this stream through `buffer` (allocated for the copy when null) until
    // `in` ends or `stop` is set; waits a millisecond whenever `in` has nothing yet. Shared by every output
    // stream; implementations leave it alone.
    virtual void copyFrom(IInStream& in, void* buffer = nullptr, int32_t bufferSize = 1024,
                          ISignal* stop = nullptr);
    virtual void writeFully(const void* source, int32_t n) = 0;
    // The streams of the framework write everything and return n.
    virtual int32_t write(const void* source, int32_t n) = 0;
    // Passes bytes held back on to their destination.
    virtual void flush() = 0;
};

}  // namespace zimra
