// A thread of the framework: started by the thread manager or by the system object, joined by anyone.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IThread : public virtual IBase {
public:
    // Starts a thread that was made not started (the system object's runnables); later calls, and calls
    // on threads the thread manager started at once, do nothing.
    virtual void start() = 0;
    // Waits for the entry function to return: 0 waits without time-out; when the time runs out CError
    // "timeout for thread join reached" and the thread runs on. A thread never started counts as ended.
    virtual void join(int32_t milliseconds) = 0;
    // Levels 0 (idle) to 6 (time critical), 3 normal; any other level counts as 3. CError "Error setting
    // thread priority" when the system refuses a level at or below normal; a level above normal that the
    // user may not take leaves the thread at normal and answers false.
    virtual bool setPriority(int32_t level) = 0;
    // The thread's kernel id, zero-extended; 0 before the thread started.
    virtual uint64_t getThreadId() = 0;
};

}  // namespace zimra
