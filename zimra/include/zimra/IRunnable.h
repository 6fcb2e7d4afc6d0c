// The body of a thread: what a thread object runs once started.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

class IRunnable : public virtual IBase {
public:
    virtual void run() = 0;
};

}  // namespace zimra
