// Makers of mutexes, and createMutex, with which every service makes its lock.
#pragma once

#include <string>

#include "zimra/IMutex.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IMutexFactory : public virtual IBase {
public:
    // A new process-local, re-entrant mutex.
    virtual P<IMutex> createMutex() = 0;
    // A new mutex shared by every process that names it alike (UTF-8 name).
    virtual P<IMutex> createGlobalMutex(const std::string& name) = 0;
};

// The mutex factory of the global object factory (get<IMutexFactory>()).
template <>
P<IMutexFactory>& createSingleton<IMutexFactory>(P<IMutexFactory>& out);

// A new process-local, re-entrant mutex from the process-wide mutex factory.
P<IMutex> createMutex();

}  // namespace zimra
