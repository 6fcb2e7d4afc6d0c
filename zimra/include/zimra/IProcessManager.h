// The process-wide process factory that asks its registered factories in registration order.
#pragma once

#include "zimra/IProcessFactory.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IProcessManager : public virtual IProcessFactory {
public:
    // The manager keeps its own reference; no duplicate check.
    virtual void addProcessFactory(IProcessFactory* factory) = 0;
    // Removes the first registration of that object; nothing when it is not registered.
    virtual void removeProcessFactory(const IProcessFactory* factory) = 0;
};

// get<IProcessManager>(): a CProcessManager.
template <>
P<IProcessManager>& createSingleton<IProcessManager>(P<IProcessManager>& out);

}  // namespace zimra
