// Passes writes on to another output stream and tells listeners of each block; its copy can be stopped.
#include "zimra/CObservableOutStream.h"

#include <memory>

#include "zimra/CInvalidArgError.h"

namespace zimra {

CObservableOutStream::CObservableOutStream(const P<IOutStream>& target) : target(target) {}

bool CObservableOutStream::notify(int32_t bytes, bool stopAtFirstNo) {
    for (P<IFrailEnum> walk = listeners.createEnum(); walk->hasMoreElements();) {
        P<IOutStreamListener> listener(TFrailArray<IOutStreamListener>::getListener(walk->next()));
        if (listener && !listener->onWrite(bytes) && stopAtFirstNo)
            return false;
    }
    return true;
}

void CObservableOutStream::writeFully(const void* source, int32_t n) {
    notify(n, false);
    target->writeFully(source, n);
}

int32_t CObservableOutStream::write(const void* source, int32_t n) {
    notify(n, false);
    return target->write(source, n);
}

void CObservableOutStream::copyObserved(IInStream& in, void* buffer, int32_t bufferSize) {
    // Blocks of no bytes would never reach the end of the input.
    if (bufferSize <= 0)
        throw CInvalidArgError(String("bufferSize"), String("CObservableOutStream::copyObserved"), this);
    std::unique_ptr<uint8_t[]> own;
    if (!buffer) {
        own = std::make_unique<uint8_t[]>(static_cast<size_t>(bufferSize));
        buffer = own.get();
    }
    while (!in.isEndOfStream()) {
        const int32_t count = in.read(buffer, bufferSize);
        if (!notify(count, true))
            return;
        target->writeFully(buffer, count);
    }
}

}  // namespace zimra
