// A thread object that runs a runnable once started.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IThread : public virtual IBase {
public:
    // Starts the thread; a thread starts once, later calls do nothing.
    virtual void start() = 0;
    // Waits for the thread to end: 0 waits without time-out; when the time runs out CError
    // "timeout for thread join reached". A thread never started counts as ended.
    virtual void join(int32_t milliseconds) = 0;
};

}  // namespace zimra
