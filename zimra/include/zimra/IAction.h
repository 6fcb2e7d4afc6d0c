// A unit of work handed to the system service from any thread and run on the system's thread.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

class IAction : public virtual IBase {
public:
    virtual void run() = 0;
};

}  // namespace zimra
