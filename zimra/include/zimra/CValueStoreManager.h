// The process-wide value-store manager: opens a settings URI through the first factory that serves it.
#pragma once

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/IValueStoreManager.h"

namespace zimra {

// The factories are asked in registration order under one re-entrant mutex; no factory serving the URI
// gives null, not an error. A factory's error ends the search and reaches the caller.
class CValueStoreManager : public CObject, public virtual IValueStoreManager {
public:
    CValueStoreManager();
    ~CValueStoreManager() override;
    CValueStoreManager(const CValueStoreManager&) = delete;
    CValueStoreManager& operator=(const CValueStoreManager&) = delete;

    // A null factory is refused with CInvalidArgError.
    void addValueStoreFactory(IValueStoreFactory* factory) override;
    void removeValueStoreFactory(const IValueStoreFactory* factory) override;
    P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode) override;

private:
    P<CArray> factories;
    P<IMutex> mutex;
};

}  // namespace zimra
