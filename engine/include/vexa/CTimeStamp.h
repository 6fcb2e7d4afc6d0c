// A calendar time stamp in whole seconds since 1970 (UTC), read and written as local time.
#pragma once

#include <cstdint>

namespace vexa {

class CTimeStamp {
public:
    static constexpr std::int64_t kInvalid = -1;

    // Now.
    CTimeStamp();
    // 0 means now; any other value is the count of seconds itself.
    explicit CTimeStamp(std::int32_t seconds);
    // Local calendar fields, daylight saving taken as not in effect. A year from 1970 to 2038 is a
    // calendar year, any other value counts years since 1900; a time that cannot be converted
    // (beyond the year 3000, or out of range) is stored as kInvalid.
    CTimeStamp(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour, std::int16_t minute,
               std::int16_t second);

    static CTimeStamp fromSeconds(std::int64_t seconds);

    std::int64_t seconds() const { return m_seconds; }
    bool isValid() const { return m_seconds != kInvalid; }

    void setNow();
    // Today 00:00:00 local time.
    void setMidnight();
    // From the local time; 0 when the time cannot be converted.
    int dayOfMonth() const;
    int month() const;
    // "hh:mm:ss" of the local time in one buffer shared by all callers (not safe for concurrent
    // callers), "??:??:??" when the time cannot be converted.
    const char* clockText() const;

private:
    std::int64_t m_seconds = 0;
};

}  // namespace vexa
