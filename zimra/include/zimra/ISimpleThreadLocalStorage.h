// One operating-system thread-local slot holding a plain pointer per thread, and the factory that makes them.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

// The slot never owns the pointers stored in it.
class ISimpleThreadLocalStorage : public virtual IBase {
public:
    // Stores the pointer for the calling thread; false when the system refused.
    virtual bool setValue(void* value) = 0;
    // The calling thread's pointer, null when it never stored one.
    virtual void* getValue() = 0;
};

class ISimpleThreadLocalStorageFactory : public virtual IBase {
public:
    // A new slot with a new operating-system index at every call.
    virtual P<ISimpleThreadLocalStorage> create() = 0;
};

template <>
P<ISimpleThreadLocalStorageFactory>& createSingleton<ISimpleThreadLocalStorageFactory>(
    P<ISimpleThreadLocalStorageFactory>& out);

}  // namespace zimra
