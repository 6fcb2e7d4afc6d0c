// The timer factory of this platform.
#include "zimra/posix/CTimerManager.h"

#include "zimra/Create.h"
#include "zimra/posix/CTimer.h"

namespace zimra {

template <>
P<ITimerManager>& createSingleton<ITimerManager>(P<ITimerManager>& out) {
    out = create<posix::CTimerManager>();
    return out;
}

}  // namespace zimra

namespace zimra::posix {

P<ITimer> CTimerManager::createTimer() { return create<CTimer>(); }

}  // namespace zimra::posix
