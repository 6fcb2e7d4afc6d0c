// The process-wide value-store manager: the ordered search of the registered value-store factories.
#include "zimra/CValueStoreManager.h"

#include "zimra/Cast.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

CValueStoreManager::CValueStoreManager() : factories(create<CArray>(10)), mutex(createMutex()) {}

CValueStoreManager::~CValueStoreManager() = default;

void CValueStoreManager::addValueStoreFactory(IValueStoreFactory* factory) {
    if (!factory)
        throw CInvalidArgError(String("factory"), String("CValueStoreManager::addValueStoreFactory"), this);
    CScopedLock lock(mutex);
    factories->add(P<IBase>(static_cast<IBase*>(factory)));
}

void CValueStoreManager::removeValueStoreFactory(const IValueStoreFactory* factory) {
    CScopedLock lock(mutex);
    factories->remove(static_cast<const IBase*>(factory));
}

P<IValueStore> CValueStoreManager::createValueStore(const IURI& uri, int32_t accessMode) {
    CScopedLock lock(mutex);
    const int32_t count = factories->getCount();
    for (int32_t i = 0; i < count && i < factories->getCount(); ++i) {
        // Kept alive here in case a nested call removes it while it works.
        const P<IBase> element(factories->get(i));
        if (IValueStoreFactory* factory = cast<IValueStoreFactory>(element.get())) {
            if (P<IValueStore> store = factory->createValueStore(uri, accessMode))
                return store;
        }
    }
    return nullptr;
}

}  // namespace zimra
