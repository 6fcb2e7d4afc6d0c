// Thread-local slots over pthread keys.
#include "zimra/posix/CSimpleThreadLocalStorage.h"

#include "zimra/CException.h"
#include "zimra/Create.h"

namespace zimra {

namespace posix {

CSimpleThreadLocalStorage::CSimpleThreadLocalStorage() {
    if (pthread_key_create(&key, nullptr) != 0)
        throw CException("No thread-local storage key is left.", "");
}

CSimpleThreadLocalStorage::~CSimpleThreadLocalStorage() {
    pthread_key_delete(key);
}

bool CSimpleThreadLocalStorage::setValue(void* value) {
    return pthread_setspecific(key, value) == 0;
}

void* CSimpleThreadLocalStorage::getValue() {
    return pthread_getspecific(key);
}

P<ISimpleThreadLocalStorage> CSimpleThreadLocalStorageFactory::create() {
    return zimra::create<CSimpleThreadLocalStorage>();
}

}  // namespace posix

template <>
P<ISimpleThreadLocalStorageFactory>& createSingleton<ISimpleThreadLocalStorageFactory>(
    P<ISimpleThreadLocalStorageFactory>& out) {
    out = create<posix::CSimpleThreadLocalStorageFactory>();
    return out;
}

}  // namespace zimra
