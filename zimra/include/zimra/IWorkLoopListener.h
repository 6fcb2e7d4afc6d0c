// A listener that the system's work loop calls whenever it has nothing left to dispatch.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

class IWorkLoopListener : public virtual IBase {
public:
    // Called on the system's thread with the system lock held.
    virtual void onWorkLoopIdle() = 0;
};

}  // namespace zimra
