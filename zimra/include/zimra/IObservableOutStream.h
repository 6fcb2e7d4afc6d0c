// An output stream that tells listeners how many bytes it is about to write.
#pragma once

#include "zimra/IOutStream.h"
#include "zimra/IOutStreamListener.h"

namespace zimra {

class IObservableOutStream : public virtual IOutStream {
public:
    // The stream keeps the listener alive until it is removed.
    virtual void addListener(IOutStreamListener* listener) = 0;
    // No reference is taken: the listener removes itself before it goes away.
    virtual void addFrailListener(IOutStreamListener* listener) = 0;
    virtual void removeListener(IOutStreamListener* listener) = 0;
};

}  // namespace zimra
