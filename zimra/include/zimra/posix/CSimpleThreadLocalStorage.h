// Thread-local slots over pthread keys.
#pragma once

#include <pthread.h>

#include "zimra/CObject.h"
#include "zimra/ISimpleThreadLocalStorage.h"

namespace zimra::posix {

class CSimpleThreadLocalStorage : public CObject, public virtual ISimpleThreadLocalStorage {
public:
    // Throws CException when the system has no key left.
    CSimpleThreadLocalStorage();
    ~CSimpleThreadLocalStorage() override;

    bool setValue(void* value) override;
    void* getValue() override;

private:
    pthread_key_t key;
};

class CSimpleThreadLocalStorageFactory : public CObject, public virtual ISimpleThreadLocalStorageFactory {
public:
    P<ISimpleThreadLocalStorage> create() override;
};

}  // namespace zimra::posix
