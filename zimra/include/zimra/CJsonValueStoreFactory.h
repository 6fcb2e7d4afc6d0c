// The value-store factory of JSON settings files: "file" URIs whose extension is ".json".
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IValueStoreFactory.h"
#include "zimra/P.h"

namespace zimra {

// Scheme and extension are compared without regard to case; any other URI gives null, so that the
// value-store manager asks the next factory. The file itself is not looked at before the store reads it.
class CJsonValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    // A CJsonValueStore of the URI with the access mode given.
    P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode) override;
};

}  // namespace zimra
