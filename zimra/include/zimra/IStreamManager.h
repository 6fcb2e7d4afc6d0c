// The process-wide stream factory that asks its registered factories in registration order.
#pragma once

#include "zimra/IStreamFactory.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IStreamManager : public virtual IStreamFactory {
public:
    // The manager keeps its own reference. No duplicate check: a factory added twice is asked twice.
    virtual void addStreamFactory(IStreamFactory* factory) = 0;
    // Removes the first registration of that object; nothing when it is not registered.
    virtual void removeStreamFactory(const IStreamFactory* factory) = 0;
};

// get<IStreamManager>(): a CStreamManager.
template <>
P<IStreamManager>& createSingleton<IStreamManager>(P<IStreamManager>& out);

}  // namespace zimra
