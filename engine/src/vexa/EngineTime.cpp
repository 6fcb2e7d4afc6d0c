// The engine's time value: 100-nanosecond ticks since 1601 UTC with the local offset beside it.
#include "vexa/EngineTime.h"

#include <chrono>
#include <ctime>

namespace vexa {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

constexpr std::int64_t kSecondsPerDay = 86400;
}  // namespace

std::int64_t ticksFromFields(const SystemTime& f) {
    const std::int64_t days = daysFromCivil(f.year, f.month, f.day);
    const std::int64_t seconds = days * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
    return (seconds + kUnixEpochSeconds) * kTicksPerSecond + static_cast<std::int64_t>(f.milliseconds) * 10'000;
}

SystemTime fieldsFromTicks(std::int64_t ticks) {
    const std::int64_t totalSeconds = floorDiv(ticks, kTicksPerSecond) - kUnixEpochSeconds;
    const std::int64_t remainderTicks = ticks - floorDiv(ticks, kTicksPerSecond) * kTicksPerSecond;
    const std::int64_t days = floorDiv(totalSeconds, kSecondsPerDay);
    const std::int64_t secondOfDay = totalSeconds - days * kSecondsPerDay;
    SystemTime f;
    civilFromDays(days, f.year, f.month, f.day);
    f.dayOfWeek = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    f.hour = static_cast<int>(secondOfDay / 3600);
    f.minute = static_cast<int>(secondOfDay / 60 % 60);
    f.second = static_cast<int>(secondOfDay % 60);
    f.milliseconds = static_cast<int>(remainderTicks / 10'000);
    return f;
}

std::int64_t localOffsetNanos(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * 1'000'000'000LL;
}

std::int64_t unixSecondsOf(const EngineTime& time) {
    return floorDiv(time.instant, kTicksPerSecond) - kUnixEpochSeconds;
}

EngineTime engineTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds, std::int64_t offsetNanos) {
    EngineTime t;
    t.offset = offsetNanos;
    t.instant = (seconds + kUnixEpochSeconds) * kTicksPerSecond + nanoseconds / kNanosPerTick;
    return t;
}

EngineTime currentEngineTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    const std::int64_t seconds = floorDiv(nanos, 1'000'000'000LL);
    return engineTimeFromUnix(seconds, nanos - seconds * 1'000'000'000LL, localOffsetNanos(seconds));
}

EngineTime systemTimeToEngineTime(const SystemTime& fields) {
    EngineTime t;
    t.instant = ticksFromFields(fields);
    t.offset = localOffsetNanos(unixSecondsOf(t));
    return t;
}

SystemTime engineTimeToSystemTime(const EngineTime& time) { return fieldsFromTicks(time.instant); }

SystemTime engineTimeToLocalSystemTime(const EngineTime& time) {
    const std::time_t t = static_cast<std::time_t>(unixSecondsOf(time));
    std::tm local{};
    SystemTime f = fieldsFromTicks(time.instant);
    if (!localtime_r(&t, &local))
        return f;
    const int ms = f.milliseconds;
    f.year = local.tm_year + 1900;
    f.month = local.tm_mon + 1;
    f.day = local.tm_mday;
    f.dayOfWeek = local.tm_wday;
    f.hour = local.tm_hour;
    f.minute = local.tm_min;
    f.second = local.tm_sec;
    f.milliseconds = ms;
    return f;
}

int daylightState(const SystemTime& local) {
    tzset();
    if (!daylight)
        return 0;
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    if (mktime(&tm) == static_cast<std::time_t>(-1))
        return 1;
    return tm.tm_isdst > 0 ? 2 : 1;
}

}  // namespace vexa
