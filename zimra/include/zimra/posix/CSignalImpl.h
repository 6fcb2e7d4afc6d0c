// The signal of this platform: a flag under a mutex with a condition variable for its waiters.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "zimra/CObject.h"
#include "zimra/ISignal.h"
#include "zimra/ISignalFactory.h"

namespace zimra::posix {

class CSignalImpl : public CObject, public virtual ISignal {
public:
    CSignalImpl(bool manualReset, bool initiallySet);

    bool set() override;
    bool reset() override;
    bool isSet() override;
    // A negative time-out waits without limit.
    bool wait(int64_t milliseconds) override;

private:
    std::mutex mutex;
    std::condition_variable changed;
    const bool manualReset;
    bool state;
};

class CSignalFactory : public CObject, public virtual ISignalFactory {
public:
    P<ISignal> create(bool manualReset, bool initiallySet) override;
};

}  // namespace zimra::posix
