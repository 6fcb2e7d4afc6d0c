// The process-wide value-store factory that asks its registered factories in registration order.
#pragma once

#include "zimra/IValueStoreFactory.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IValueStoreManager : public virtual IValueStoreFactory {
public:
    // The manager keeps its own reference; no duplicate check.
    virtual void addValueStoreFactory(IValueStoreFactory* factory) = 0;
    // Removes the first registration of that object; nothing when it is not registered.
    virtual void removeValueStoreFactory(const IValueStoreFactory* factory) = 0;
};

// get<IValueStoreManager>(): a CValueStoreManager.
template <>
P<IValueStoreManager>& createSingleton<IValueStoreManager>(P<IValueStoreManager>& out);

}  // namespace zimra
