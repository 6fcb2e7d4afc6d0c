// The value-store factory of "valuestore" XML settings files.
#include "zimra/CXmlValueStoreFactory.h"

#include "zimra/CXmlValueStore.h"
#include "zimra/Create.h"

namespace zimra {

P<IValueStore> CXmlValueStoreFactory::createValueStore(const IURI& uri, int32_t accessMode) {
    if (!uri.isScheme(String("file")) || !uri.isExtension(String(".xml")))
        return nullptr;
    return create<CXmlValueStore>(uri, accessMode);
}

}  // namespace zimra
