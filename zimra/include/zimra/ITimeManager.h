// The clock and calendar service of the global object factory.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

// A calendar record of a moment, copied by value.
struct STimeFields {
    int32_t year = 0;
    int32_t month = 0;        // 1 to 12
    int32_t day = 0;          // 1 to 31
    int32_t hour = 0;         // 0 to 23
    int32_t minute = 0;       // 0 to 59
    int32_t second = 0;       // 0 to 59
    int32_t millisecond = 0;  // 0 to 999
    int32_t microsecond = 0;  // 0 to 999, below the millisecond
    int32_t dayOfWeek = 0;    // 0 = Sunday to 6 = Saturday
    int32_t zoneMinutes = 0;  // local time minus UTC, for a local record
    int64_t zoneBias = 0;
    int64_t appliedOffset = 0;
};

// Time stamps are signed 64-bit counts of microseconds since 1900-01-01 00:00:00 UTC.
class ITimeManager : public virtual IBase {
public:
    virtual int64_t nowMillis() = 0;
    virtual int64_t nowMicros() = 0;
    // The current local date and time to the second, with the zone's present offset in zoneMinutes.
    virtual void getLocalTime(STimeFields& out) = 0;
};

template <>
P<ITimeManager>& createSingleton<ITimeManager>(P<ITimeManager>& out);

}  // namespace zimra
