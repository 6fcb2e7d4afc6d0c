// The input stream of a pipe end.
#pragma once

#include <cstdint>

#include "zimra/IInStream.h"

namespace zimra {

// read and readSome never wait: they take what has arrived of the current message. readFully waits.
class IPipeInStream : public virtual IInStream {
public:
    // Nothing to cancel: a pipe read is a blocking call of the reader's own thread.
    virtual void cancel() = 0;
    // The unread bytes of the current message that have arrived.
    virtual int32_t getAvailableBytes() = 0;
};

}  // namespace zimra
