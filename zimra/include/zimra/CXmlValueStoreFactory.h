// The value-store factory of "valuestore" XML settings files: "file" URIs ending in ".xml".
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IValueStoreFactory.h"
#include "zimra/P.h"

namespace zimra {

// Any other URI gives null, so that the value-store manager asks the next factory. The store is a
// CXmlValueStore with the access bits given.
class CXmlValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode) override;
};

}  // namespace zimra
