// Makers of value stores (settings containers) for URIs.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/IValueStore.h"
#include "zimra/P.h"

namespace zimra {

class IValueStoreFactory : public virtual IBase {
public:
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kWrite = 2;

    // A new store bound to the URI, or null when the factory does not serve it. The access mode is a bit
    // set passed to the store: kRead allows reading, kWrite writing.
    virtual P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode) = 0;
};

}  // namespace zimra
