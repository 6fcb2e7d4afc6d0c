// The value-store factory of JSON settings files.
#include "zimra/CJsonValueStoreFactory.h"

#include "zimra/CJsonValueStore.h"
#include "zimra/Create.h"
#include "zimra/IURI.h"

namespace zimra {

P<IValueStore> CJsonValueStoreFactory::createValueStore(const IURI& uri, int32_t accessMode) {
    if (!uri.isScheme(String("file")) || !uri.isExtension(String(".json")))
        return nullptr;
    return create<CJsonValueStore>(uri, accessMode);
}

}  // namespace zimra
