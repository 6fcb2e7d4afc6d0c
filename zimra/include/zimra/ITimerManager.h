// The factory of timers of the global object factory.
#pragma once

#include "zimra/IBase.h"
#include "zimra/ITimer.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class ITimerManager : public virtual IBase {
public:
    // A new, stopped timer on every call.
    virtual P<ITimer> createTimer() = 0;
};

template <>
P<ITimerManager>& createSingleton<ITimerManager>(P<ITimerManager>& out);

}  // namespace zimra
