// The thread service of the global object factory.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IThread.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/ThreadFunction.h"

namespace zimra {

class IThreadManager : public virtual IBase {
public:
    // A new thread that runs the function at once. CError "Error creating thread (...)." when the system
    // cannot start one.
    virtual P<IThread> createThread(const ThreadFunction& function) = 0;
    // Sleeps 1 ms (true) or gives up the processor (false), then runs the timer ticks of the calling
    // thread's event loop that fell due: the framework's waitable timers tick during such waits.
    virtual void yield(bool sleepOneMillisecond) = 0;
    virtual void sleep(int32_t milliseconds) = 0;
    // The calling thread's operating-system id, zero-extended to 64 bits.
    virtual uint64_t getCurrentThreadId() = 0;
    // True on the thread that started the process.
    virtual bool isMainThread() = 0;
};

template <>
P<IThreadManager>& createSingleton<IThreadManager>(P<IThreadManager>& out);

}  // namespace zimra
