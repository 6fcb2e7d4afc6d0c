// The copy loop that every output stream shares.
#include "zimra/IOutStream.h"

#include <chrono>
#include <memory>
#include <thread>

#include "zimra/CException.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/IInStream.h"
#include "zimra/ISignal.h"

namespace zimra {

void IOutStream::copyFrom(IInStream& in, void* buffer, int32_t bufferSize, ISignal* stop) {
    // A buffer of no bytes would never make progress.
    if (bufferSize <= 0)
        throw CInvalidArgError(String("bufferSize"), String("copyFrom"));
    std::unique_ptr<uint8_t[]> own;
    if (!buffer) {
        own.reset(new uint8_t[static_cast<size_t>(bufferSize)]);
        buffer = own.get();
    }
    while (!in.isEndOfStream()) {
        if (stop && stop->isSet())
            return;
        const int32_t count = in.read(buffer, bufferSize);
        if (count > 0) {
            writeFully(buffer, count);
        } else if (count == 0) {
            // The source has nothing yet (a queue waiting for its producer): give up the processor.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            throw CException(String("Input stream read error"), String(""));
        }
    }
}

}  // namespace zimra
