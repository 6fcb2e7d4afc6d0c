// The copy loop that every input stream shares.
#include "zimra/IInStream.h"

#include <chrono>
#include <memory>
#include <thread>

#include "zimra/CException.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/IOutStream.h"
#include "zimra/ISignal.h"

namespace zimra {

void IInStream::copyTo(IOutStream& out, void* buffer, int32_t bufferSize, ISignal* stop) {
    // A buffer of no bytes would never make progress.
    if (bufferSize <= 0)
        throw CInvalidArgError(String("bufferSize"), String("copyTo"));
    std::unique_ptr<uint8_t[]> own;
    if (!buffer) {
        own.reset(new uint8_t[static_cast<size_t>(bufferSize)]);
        buffer = own.get();
    }
    while (!isEndOfStream()) {
        if (stop && stop->isSet())
            return;
        const int32_t count = read(buffer, bufferSize);
        if (count < 0)
            throw CException(String("Input stream read error"), String(""));
        if (count == 0) {
            // A producer has not written yet: give up the processor instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        out.writeFully(buffer, count);
    }
}

}  // namespace zimra
