// The engine's time value and its conversions to and from calendar fields.
#pragma once

#include <cstdint>
#include <ctime>

namespace vexa {

// `instant` counts 100-nanosecond ticks since 1 January 1601 UTC (nanoseconds would overflow
// 64 bits before 1900); `offset` is local time minus UTC in nanoseconds, or kUnknownZone.
struct EngineTime {
    std::int64_t offset = 0;
    std::int64_t instant = 0;
};

inline constexpr std::int64_t kUnknownZone = static_cast<std::int64_t>(0xE000000000000001ULL);
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kNanosPerTick = 100;
inline constexpr std::int64_t kNanosPerMinute = 60'000'000'000LL;
// Seconds between 1601-01-01 and 1970-01-01.
inline constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600LL;

// Calendar fields of one instant (month 1-12, day 1-31, dayOfWeek 0 = Sunday).
struct SystemTime {
    int year = 1601;
    int month = 1;
    int dayOfWeek = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

// Now: the system's UTC time, with the machine's local offset for that instant.
EngineTime currentEngineTime();
// The fields taken as the instant without applying a zone; the offset as for currentEngineTime.
EngineTime systemTimeToEngineTime(const SystemTime& fields);
// The fields of the instant; the offset is not applied.
SystemTime engineTimeToSystemTime(const EngineTime& time);
// The instant in the machine's local time zone (unconverted when that fails).
SystemTime engineTimeToLocalSystemTime(const EngineTime& time);
// 0 when the zone has no daylight rule, 1 in standard time, 2 in daylight saving time.
int daylightState(const SystemTime& local);

// Whole seconds and nanoseconds since 1970 for a given instant, and back.
std::int64_t unixSecondsOf(const EngineTime& time);
EngineTime engineTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds, std::int64_t offsetNanos);
// Local offset from UTC in nanoseconds for a Unix time under the machine's time zone.
std::int64_t localOffsetNanos(std::int64_t unixSeconds);

// Ticks since 1601 of a proleptic Gregorian date and time taken as UTC.
std::int64_t ticksFromFields(const SystemTime& fields);
SystemTime fieldsFromTicks(std::int64_t ticks);

}  // namespace vexa
