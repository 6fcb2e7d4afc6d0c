// A started program, as the process factories hand it out.
#pragma once

#include <cstdint>

#include "zimra/Event.h"
#include "zimra/IBase.h"

namespace zimra {

// Priority levels: -20 idle, -10 below normal, 0 normal, 10 above normal, 20 high, 30 real time; any other
// level counts as normal.
class IProcess : public virtual IBase {
public:
    // Fired once, on a thread of its own, when the program ends; the process object lives at least until then.
    Event<IProcess&> finished;

    // -1 when there is no process.
    virtual int32_t getProcessId() = 0;
    virtual bool hasExited() = 0;
    // -1 while the program runs; its exit status afterwards (128 + the signal for a program a signal ended).
    virtual int32_t getExitCode() = 0;
    // Ends the program at once and waits up to `milliseconds` for it: 0 when it has ended (also when it had
    // ended before), 258 when the wait ran out.
    virtual int32_t terminate(int32_t milliseconds) = 0;
    // Whether the system took the level; raising above normal needs a privilege desktop users lack.
    virtual bool setPriority(int32_t level) = 0;
    // CError "getProcessPriority failed. Maybe the process isn't running anymore?" for an ended program.
    virtual int32_t getPriority() = 0;
};

}  // namespace zimra
