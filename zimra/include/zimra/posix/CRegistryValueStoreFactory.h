// The value-store factory of "registry" URIs: registry:HKEY_CURRENT_USER/Software/Kiln opens that key as a store.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IValueStoreFactory.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/posix/CRegistry.h"

namespace zimra::posix {

// The predefined key a base-key name begins with: "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
// "HKEY_CLASSES_ROOT" or "HKEY_USERS", tested in that order and with case. Any other name throws
// CError "Unknown registry base key: " followed by the name.
RegistryBaseKey parseRegistryBaseKey(const String& name);

// The URI's path, percent-escapes decoded, is the base-key name up to the first "/" and the sub-key
// path after it, each "/" standing for a "\". Any other scheme gives null, so that the value-store
// manager asks the next factory. The store is a CRegistryValueStore with the access mode given.
class CRegistryValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode) override;
};

}  // namespace zimra::posix
