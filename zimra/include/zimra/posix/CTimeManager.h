// The clock and calendar service of this platform.
#pragma once

#include "zimra/CObject.h"
#include "zimra/ITimeManager.h"

namespace zimra::posix {

class CTimeManager : public CObject, public virtual ITimeManager {
public:
    // Seconds from 1900-01-01 to the Unix epoch.
    static constexpr int64_t kSecondsFrom1900To1970 = 2208988800LL;

    int64_t nowMillis() override;
    int64_t nowMicros() override;
    void getLocalTime(STimeFields& out) override;
};

}  // namespace zimra::posix
