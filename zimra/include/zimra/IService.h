// One installed system service, controlled by name: its state, starting it and stopping it.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

// Never throws: failures are answered with false or state 0, and the last error keeps why (a Win32 code
// of the framework's vocabulary: 1053 a wait that ran out, 1056 already running, 1060 no such service).
// States: 1 stopped, 2 start pending, 3 stop pending, 4 running, 5 continue pending, 6 pause pending,
// 7 paused, 0 unreadable.
class IService : public virtual IBase {
public:
    // Whether the service runs afterwards (waiting for it up to 30 s).
    virtual bool Start() = 0;
    // Whether the service has stopped afterwards, after the services that depend on it.
    virtual bool Stop() = 0;
    // The state; with `wait`, a pending state is waited for up to the time-out (at least 1,000 ms).
    virtual int32_t getState(bool wait, int32_t milliseconds) = 0;
    // 0 unreadable, 1 any state but stopped, 2 stopped.
    virtual int32_t isRunning() = 0;
    // 0 unreadable, 1 stopped, 2 any other state.
    virtual int32_t isStopped() = 0;
    virtual uint32_t getLastError() = 0;
};

}  // namespace zimra
