// Passes writes on to another output stream and tells listeners of each block; its copy can be stopped.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IObservableOutStream.h"
#include "zimra/P.h"
#include "zimra/TFrailArray.h"

namespace zimra {

// No lock: listeners are called on the writing thread, and changing them while another thread writes is the
// caller's business.
class CObservableOutStream : public CObject, public virtual IObservableOutStream {
public:
    explicit CObservableOutStream(const P<IOutStream>& target);
    CObservableOutStream(const CObservableOutStream&) = delete;
    CObservableOutStream& operator=(const CObservableOutStream&) = delete;

    int64_t getPosition() override { return target->getPosition(); }
    int64_t getSize() override { return target->getSize(); }
    bool isClosed() override { return target->isClosed(); }
    void close() override { target->close(); }
    P<IURI> getURI() override { return target->getURI(); }
    void flush() override { target->flush(); }

    // Every listener hears of the block; the answers are ignored and the block is written.
    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;

    // Copies `in` block by block until it ends, or until a listener answers false for a block, which is
    // then not written. A null buffer is allocated for the copy.
    virtual void copyObserved(IInStream& in, void* buffer, int32_t bufferSize);

    void addListener(IOutStreamListener* listener) override { listeners.add(listener, true); }
    void addFrailListener(IOutStreamListener* listener) override { listeners.add(listener, false); }
    void removeListener(IOutStreamListener* listener) override { listeners.remove(listener); }

private:
    // True when every listener agreed; with stopAtFirstNo the first false ends the asking.
    bool notify(int32_t bytes, bool stopAtFirstNo);

    P<IOutStream> target;
    TFrailArray<IOutStreamListener> listeners;
};

}  // namespace zimra
