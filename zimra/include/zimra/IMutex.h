// The framework's lock interface.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

// Re-entrant: the thread that holds the mutex may lock it again and must unlock it as often.
class IMutex : public virtual IBase {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // True when the mutex is now owned by the caller; waits at most `milliseconds` where the kind of
    // mutex supports waiting.
    virtual bool tryLock(int32_t milliseconds = 0) = 0;
};

}  // namespace zimra
