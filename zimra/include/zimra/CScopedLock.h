// Holds a framework mutex for the lifetime of a scope.
#pragma once

#include "zimra/IMutex.h"
#include "zimra/P.h"

namespace zimra {

class CScopedLock {
public:
    explicit CScopedLock(const P<IMutex>& mutex) : mutex(mutex) { this->mutex->lock(); }
    ~CScopedLock() { mutex->unlock(); }

    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    P<IMutex> mutex;
};

}  // namespace zimra
