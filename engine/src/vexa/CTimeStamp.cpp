// Calendar time stamps in seconds since 1970.
#include "vexa/CTimeStamp.h"

#include <cstdio>
#include <ctime>

namespace vexa {

namespace ctimestamp {
// The largest year the stamp converts, as the platforms this format came from did.
constexpr int kLastYear = 3000;

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool toLocal(std::int64_t seconds, std::tm& out) {
    if (seconds == CTimeStamp::kInvalid)
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &out) != nullptr;
}

std::int64_t fromLocal(std::tm fields) {
    if (fields.tm_year + 1900 > kLastYear || fields.tm_year + 1900 < 1970)
        return CTimeStamp::kInvalid;
    const std::time_t t = std::mktime(&fields);
    if (t == static_cast<std::time_t>(-1))
        return CTimeStamp::kInvalid;
    return static_cast<std::int64_t>(t);
}
}  // namespace ctimestamp

CTimeStamp::CTimeStamp() : m_seconds(ctimestamp::now()) {}

CTimeStamp::CTimeStamp(std::int32_t seconds) : m_seconds(seconds == 0 ? ctimestamp::now() : seconds) {}

CTimeStamp::CTimeStamp(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour, std::int16_t minute,
                       std::int16_t second) {
    std::tm fields{};
    fields.tm_year = year >= 1970 && year <= 2038 ? year - 1900 : year;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = 0;
    m_seconds = ctimestamp::fromLocal(fields);
}

CTimeStamp CTimeStamp::fromSeconds(std::int64_t seconds) {
    CTimeStamp stamp;
    stamp.m_seconds = seconds;
    return stamp;
}

void CTimeStamp::setNow() { m_seconds = ctimestamp::now(); }

void CTimeStamp::setMidnight() {
    std::tm fields{};
    if (!ctimestamp::toLocal(ctimestamp::now(), fields)) {
        m_seconds = kInvalid;
        return;
    }
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    fields.tm_isdst = -1;
    m_seconds = ctimestamp::fromLocal(fields);
}

int CTimeStamp::dayOfMonth() const {
    std::tm fields{};
    return ctimestamp::toLocal(m_seconds, fields) ? fields.tm_mday : 0;
}

int CTimeStamp::month() const {
    std::tm fields{};
    return ctimestamp::toLocal(m_seconds, fields) ? fields.tm_mon + 1 : 0;
}

const char* CTimeStamp::clockText() const {
    static char buffer[16];
    std::tm fields{};
    if (!ctimestamp::toLocal(m_seconds, fields))
        std::snprintf(buffer, sizeof buffer, "??:??:??");
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min, fields.tm_sec);
    return buffer;
}

}  // namespace vexa
