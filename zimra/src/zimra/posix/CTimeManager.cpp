// The clock and calendar service of this platform: the real-time clock and the tz database.
#include "zimra/posix/CTimeManager.h"

#include <clocale>
#include <ctime>
#include <locale.h>
#include <string>

#include "zimra/StringConversion.h"

namespace zimra {

namespace posix {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date; months outside 1..12 roll into the year, so
// out-of-range records land on a defined day instead of failing.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y += floorDiv(m - 1, 12);
    m -= floorDiv(m - 1, 12) * 12;
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int32_t>(m);
    day = static_cast<int32_t>(d);
}

int32_t weekdayOfDays(int64_t days) {
    // 1970-01-01 was a Thursday.
    return static_cast<int32_t>(days + 4 - floorDiv(days + 4, 7) * 7);
}

// The record of a stamp read as wall time, without zone fields.
STimeFields splitStamp(int64_t micros) {
    STimeFields f;
    const int64_t days = floorDiv(micros, kMicrosPerDay);
    int64_t rest = micros - days * kMicrosPerDay;
    const int64_t since1970 = days + daysFromCivil(1900, 1, 1);
    civilFromDays(since1970, f.year, f.month, f.day);
    f.dayOfWeek = weekdayOfDays(since1970);
    f.hour = static_cast<int32_t>(rest / (3600 * kMicrosPerSecond));
    rest %= 3600 * kMicrosPerSecond;
    f.minute = static_cast<int32_t>(rest / (60 * kMicrosPerSecond));
    rest %= 60 * kMicrosPerSecond;
    f.second = static_cast<int32_t>(rest / kMicrosPerSecond);
    rest %= kMicrosPerSecond;
    f.millisecond = static_cast<int32_t>(rest / 1000);
    f.microsecond = static_cast<int32_t>(rest % 1000);
    return f;
}

// The stamp of a record's year to millisecond read as wall time.
int64_t joinStamp(const STimeFields& f) {
    const int64_t days = daysFromCivil(f.year, f.month, f.day) - daysFromCivil(1900, 1, 1);
    const int64_t seconds = static_cast<int64_t>(f.hour) * 3600 + static_cast<int64_t>(f.minute) * 60 + f.second;
    return days * kMicrosPerDay + seconds * kMicrosPerSecond + static_cast<int64_t>(f.millisecond) * 1000;
}

time_t unixSeconds(int64_t micros) {
    return static_cast<time_t>(floorDiv(micros, kMicrosPerSecond) - CTimeManager::kSecondsFrom1900To1970);
}

int64_t truncateToMillis(int64_t micros) {
    return floorDiv(micros, 1000) * 1000;
}

int32_t roundToMinutes(int64_t micros) {
    const int64_t half = 30 * kMicrosPerSecond;
    return static_cast<int32_t>((micros + (micros >= 0 ? half : -half)) / (60 * kMicrosPerSecond));
}

// The wall-clock record of a moment, keeping only the fields that the system's clock readings give.
STimeFields secondsRecord(const STimeFields& from) {
    STimeFields out;
    out.year = from.year;
    out.month = from.month;
    out.day = from.day;
    out.hour = from.hour;
    out.minute = from.minute;
    out.second = from.second;
    out.dayOfWeek = from.dayOfWeek;
    return out;
}

std::string formatWith(const char* pattern, int64_t micros) {
    const STimeFields f = splitStamp(micros);
    tm t{};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_wday = f.dayOfWeek;
    // The user's time locale from the environment; the C locale when it is not installed.
    locale_t userLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr))
        userLocale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    char buffer[128];
    size_t n = 0;
    if (userLocale != static_cast<locale_t>(nullptr)) {
        n = strftime_l(buffer, sizeof buffer, pattern, &t, userLocale);
        freelocale(userLocale);
    }
    return std::string(buffer, n);
}

}  // namespace

int64_t CTimeManager::nowMicros() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<int64_t>(now.tv_sec) + kSecondsFrom1900To1970) * kMicrosPerSecond + now.tv_nsec / 1000;
}

int64_t CTimeManager::nowMillis() {
    return nowMicros() / 1000;
}

void CTimeManager::getLocalTime(STimeFields& out) {
    // One clock reading for both the wall time and its offset, so they never straddle a change.
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    out = STimeFields{};
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.dayOfWeek = local.tm_wday;
    out.zoneMinutes = roundToMinutes(static_cast<int64_t>(local.tm_gmtoff) * kMicrosPerSecond);
}

void CTimeManager::getSystemTime(STimeFields& out) {
    out = secondsRecord(splitStamp(nowMicros()));
}

void CTimeManager::localToUtc(STimeFields& out, const STimeFields& in) {
    out = secondsRecord(splitStamp(localToUtcMicros(joinStamp(in))));
}

void CTimeManager::utcToLocal(STimeFields& out, const STimeFields& in) {
    out = secondsRecord(splitStamp(utcToLocalMicros(joinStamp(in))));
}

void CTimeManager::fromMillisLocal(STimeFields& out, int64_t millis) {
    fromMicrosLocal(out, millis * 1000);
}

void CTimeManager::fromMicrosLocal(STimeFields& out, int64_t micros) {
    const int64_t offset = getLocalOffset(micros);
    out = splitStamp(micros + offset);
    out.zoneBias = getTimeZoneBias();
    out.appliedOffset = offset;
    out.zoneMinutes = roundToMinutes(offset);
}

void CTimeManager::fromMillisUtc(STimeFields& out, int64_t millis) {
    fromMicrosUtc(out, millis * 1000);
}

void CTimeManager::fromMicrosUtc(STimeFields& out, int64_t micros) {
    out = splitStamp(micros);
}

int64_t CTimeManager::toMicrosFromLocal(STimeFields fields) {
    // The offset is the one in force at the local wall time itself, not at the same numbers read
    // as UTC: near a daylight-saving change the two differ by the daylight bias.
    return localToUtcMicros(joinStamp(fields));
}

int64_t CTimeManager::toMillisFromLocal(STimeFields fields) {
    return toMicrosFromLocal(fields) / 1000;
}

int64_t CTimeManager::toMillisFromUtc(STimeFields& fields) {
    return toMicrosFromUtc(fields) / 1000;
}

int64_t CTimeManager::toMicrosFromUtc(STimeFields& fields) {
    const int64_t stamp = joinStamp(fields);
    fields.dayOfWeek = splitStamp(stamp).dayOfWeek;
    return stamp;
}

int64_t CTimeManager::getTimeZoneBias() {
    tzset();
    return -static_cast<int64_t>(timezone) * kMicrosPerSecond;
}

int64_t CTimeManager::getLocalOffset(int64_t utcMicros) {
    return utcToLocalMicros(utcMicros) - utcMicros;
}

int64_t CTimeManager::utcToLocalMicros(int64_t micros) {
    const time_t seconds = unixSeconds(micros);
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return truncateToMillis(micros);
    return truncateToMillis(micros) + static_cast<int64_t>(local.tm_gmtoff) * kMicrosPerSecond;
}

int64_t CTimeManager::localToUtcMicros(int64_t micros) {
    const STimeFields f = splitStamp(micros);
    tm local{};
    local.tm_year = f.year - 1900;
    local.tm_mon = f.month - 1;
    local.tm_mday = f.day;
    local.tm_hour = f.hour;
    local.tm_min = f.minute;
    local.tm_sec = f.second;
    local.tm_isdst = -1;
    const time_t seconds = mktime(&local);
    if (seconds == static_cast<time_t>(-1) && !(local.tm_year == 69 && local.tm_mon == 11 && local.tm_mday == 31))
        return truncateToMillis(micros);
    return (static_cast<int64_t>(seconds) + kSecondsFrom1900To1970) * kMicrosPerSecond +
           static_cast<int64_t>(f.millisecond) * 1000;
}

String CTimeManager::formatDate(int64_t micros) {
    const std::string date = formatWith("%x", micros);
    return fromUTF8(date.c_str(), static_cast<int32_t>(date.size()));
}

String CTimeManager::formatTime(int64_t micros) {
    const std::string time = formatWith("%R", micros);
    return fromUTF8(time.c_str(), static_cast<int32_t>(time.size()));
}

String CTimeManager::formatDateTime(int64_t micros) {
    std::string text = formatWith("%x", micros);
    if (!text.empty()) {
        const std::string time = formatWith("%R", micros);
        if (!time.empty())
            text += " " + time;
    }
    return fromUTF8(text.c_str(), static_cast<int32_t>(text.size()));
}

}  // namespace posix

template <>
P<ITimeManager>& createSingleton<ITimeManager>(P<ITimeManager>& out) {
    out = create<posix::CTimeManager>();
    return out;
}

}  // namespace zimra
