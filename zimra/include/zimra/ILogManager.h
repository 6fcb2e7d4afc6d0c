// The process-wide switchboard of logging: sinks registered per component and for all components.
#pragma once

#include "zimra/ILog.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

// An entry logged to the manager reaches the sinks of its component, then the sinks for all components.
class ILogManager : public virtual ILog {
public:
    // An empty component name registers the sink for all components. Registering a sink twice makes it
    // receive every entry twice.
    virtual void registerLog(const String& component, ILog* log) = 0;
    // Removes one registration of the sink (the same object) for that component; nothing when there is none.
    virtual void unregisterLog(const String& component, const ILog* log) = 0;
};

// get<ILogManager>(): a CLogManager.
template <>
P<ILogManager>& createSingleton<ILogManager>(P<ILogManager>& out);

}  // namespace zimra
