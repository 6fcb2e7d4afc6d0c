// The process-local, re-entrant mutex.
#pragma once

#include <mutex>

#include "zimra/CObject.h"
#include "zimra/IMutex.h"

namespace zimra::posix {

class CMutexImpl : public CObject, public virtual IMutex {
public:
    void lock() override { mutex.lock(); }
    void unlock() override { mutex.unlock(); }
    // One attempt without waiting; the time-out is not used.
    bool tryLock(int32_t) override { return mutex.try_lock(); }

private:
    std::recursive_mutex mutex;
};

}  // namespace zimra::posix
