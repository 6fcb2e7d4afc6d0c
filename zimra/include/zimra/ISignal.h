// A framework event that threads set and test; long loops take one as their stop request.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class ISignal : public virtual IBase {
public:
    virtual bool set() = 0;
    virtual bool reset() = 0;
    // Answers at once, without waiting.
    virtual bool isSet() = 0;
    // True when the signal is set within the time-out; -1 waits without limit.
    virtual bool wait(int64_t milliseconds) = 0;
};

}  // namespace zimra
