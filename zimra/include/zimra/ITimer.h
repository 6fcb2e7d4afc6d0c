// A periodic timer whose handlers run on the thread that started it.
#pragma once

#include <cstdint>
#include <functional>

#include "zimra/IBase.h"

namespace zimra {

class ITimer : public virtual IBase {
public:
    using ElapsedHandler = std::function<void(ITimer& timer)>;

    // A running timer keeps its old interval until it is stopped and started again. 1000 ms at first;
    // CInvalidArgError for 0 or less.
    virtual void setInterval(int32_t milliseconds) = 0;
    virtual int32_t getInterval() = 0;
    // Like start, but the timer stops after its first tick; a timer once started so stays one-shot.
    virtual void startOnce() = 0;
    // Ticks every interval on the calling thread's event loop; nothing when the timer runs already.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() = 0;

    // The handlers of each tick, in the order they were added; an id for removal.
    virtual uint64_t addElapsedHandler(ElapsedHandler handler) = 0;
    virtual bool removeElapsedHandler(uint64_t id) = 0;
};

}  // namespace zimra
