// The timer factory of this platform.
#pragma once

#include "zimra/CObject.h"
#include "zimra/ITimerManager.h"

namespace zimra::posix {

class CTimerManager : public CObject, public virtual ITimerManager {
public:
    P<ITimer> createTimer() override;
};

}  // namespace zimra::posix
