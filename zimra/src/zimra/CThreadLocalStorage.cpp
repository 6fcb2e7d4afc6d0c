// Thread-local variables on the process-wide manager.
#include "zimra/CThreadLocalStorage.h"

#include "zimra/CGlobalObjFactory.h"

namespace zimra {

CThreadLocalStorage::CThreadLocalStorage() : manager(get<CThreadLocalStorageManager>()) {
    slot = manager->allocateIndex();
}

CThreadLocalStorage::~CThreadLocalStorage() {
    manager->freeIndex(slot);
}

}  // namespace zimra
