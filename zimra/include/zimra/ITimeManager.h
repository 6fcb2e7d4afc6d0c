// The clock and calendar service of the global object factory.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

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
    int64_t zoneBias = 0;     // the zone's standard offset in microseconds, for a local record
    int64_t appliedOffset = 0;  // microseconds added to the UTC stamp to make a local record
};

// Time stamps are signed 64-bit counts of microseconds since 1900-01-01 00:00:00 UTC; the
// millisecond forms are those counts divided by 1000, truncated toward zero.
class ITimeManager : public virtual IBase {
public:
    virtual int64_t nowMillis() = 0;
    virtual int64_t nowMicros() = 0;
    // The current local date and time to the second, with the zone's present offset in zoneMinutes.
    virtual void getLocalTime(STimeFields& out) = 0;
    // The current UTC date and time to the second.
    virtual void getSystemTime(STimeFields& out) = 0;
    virtual void localToUtc(STimeFields& out, const STimeFields& in) = 0;
    virtual void utcToLocal(STimeFields& out, const STimeFields& in) = 0;
    virtual void fromMillisLocal(STimeFields& out, int64_t millis) = 0;
    virtual void fromMicrosLocal(STimeFields& out, int64_t micros) = 0;
    virtual void fromMillisUtc(STimeFields& out, int64_t millis) = 0;
    virtual void fromMicrosUtc(STimeFields& out, int64_t micros) = 0;
    // Only year to millisecond of the record are read.
    virtual int64_t toMicrosFromLocal(STimeFields fields) = 0;
    virtual int64_t toMillisFromLocal(STimeFields fields) = 0;
    // These also set the record's dayOfWeek to the weekday of its date.
    virtual int64_t toMillisFromUtc(STimeFields& fields) = 0;
    virtual int64_t toMicrosFromUtc(STimeFields& fields) = 0;
    // The standard offset of the local zone (local minus UTC, daylight saving not included).
    virtual int64_t getTimeZoneBias() = 0;
    // Local minus UTC at the given UTC moment.
    virtual int64_t getLocalOffset(int64_t utcMicros) = 0;
    virtual int64_t utcToLocalMicros(int64_t micros) = 0;
    virtual int64_t localToUtcMicros(int64_t micros) = 0;
    // Short texts in the user's locale of the wall time the stamp stands for (no zone conversion).
    virtual String formatDate(int64_t micros) = 0;
    virtual String formatTime(int64_t micros) = 0;
    virtual String formatDateTime(int64_t micros) = 0;
};

template <>
P<ITimeManager>& createSingleton<ITimeManager>(P<ITimeManager>& out);

}  // namespace zimra
