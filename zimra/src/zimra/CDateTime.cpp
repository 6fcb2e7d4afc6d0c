// The framework's calendar date and time, converted through the global time manager.
#include "zimra/CDateTime.h"

#include <cstdio>
#include <cstdlib>

#include "MessageText.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/ITimeManager.h"

namespace zimra {

namespace {

CDateTime fromFields(const STimeFields& f, int32_t zoneOffset) {
    return CDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second, zoneOffset);
}

STimeFields toFields(const CDateTime& d) {
    STimeFields f;
    f.year = d.year;
    f.month = d.month;
    f.day = d.day;
    f.hour = d.hour;
    f.minute = d.minute;
    f.second = d.second;
    return f;
}

template <class... Args>
String printed(const char* pattern, Args... args) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return String(buffer);
}

// C's % keeps the sign of the dividend; a two-digit year of a year before 0 stays non-negative.
int32_t twoDigitYear(int32_t year) {
    const int32_t r = year % 100;
    return r < 0 ? r + 100 : r;
}

}  // namespace

CDateTime::CDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                     int32_t zoneOffset)
    : year(year), month(month), day(day), hour(hour), minute(minute), second(second), zoneOffset(zoneOffset) {}

CDateTime& CDateTime::operator=(const CDateTime& other) {
    year = other.year;
    month = other.month;
    day = other.day;
    hour = other.hour;
    minute = other.minute;
    second = other.second;
    zoneOffset = other.zoneOffset;
    return *this;
}

CDateTime CDateTime::fromDosDateTime(int64_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    return CDateTime(static_cast<int32_t>((v >> 25) & 127) + 1980, static_cast<int32_t>((v >> 21) & 15),
                     static_cast<int32_t>((v >> 16) & 31), static_cast<int32_t>((v >> 11) & 31),
                     static_cast<int32_t>((v >> 5) & 63), static_cast<int32_t>(v & 31) * 2, kUnknownZone);
}

CDateTime CDateTime::fromLocalMicroseconds(int64_t micros) {
    STimeFields f;
    get<ITimeManager>()->fromMicrosLocal(f, micros);
    return fromFields(f, f.zoneMinutes);
}

CDateTime CDateTime::fromLocalMilliseconds(int64_t millis) {
    return fromLocalMicroseconds(millis * 1000);
}

CDateTime CDateTime::fromUtcMicroseconds(int64_t micros) {
    STimeFields f;
    get<ITimeManager>()->fromMicrosUtc(f, micros);
    return fromFields(f, kUtc);
}

CDateTime CDateTime::fromUtcMilliseconds(int64_t millis) {
    return fromUtcMicroseconds(millis * 1000);
}

CDateTime CDateTime::nowLocal() {
    STimeFields f;
    get<ITimeManager>()->getLocalTime(f);
    return fromFields(f, f.zoneMinutes);
}

CDateTime CDateTime::nowUtc() {
    STimeFields f;
    get<ITimeManager>()->getSystemTime(f);
    return fromFields(f, kUtc);
}

int64_t CDateTime::toMicroseconds() const {
    STimeFields f = toFields(*this);
    if (zoneOffset == kUtc)
        return get<ITimeManager>()->toMicrosFromUtc(f);
    return get<ITimeManager>()->toMicrosFromLocal(f);
}

int64_t CDateTime::toMilliseconds() const {
    return toMicroseconds() / 1000;
}

CDateTime CDateTime::toUtc() const {
    if (zoneOffset == kUtc)
        return *this;
    STimeFields out;
    get<ITimeManager>()->localToUtc(out, toFields(*this));
    return fromFields(out, kUtc);
}

int64_t CDateTime::toDosDateTime() const {
    const uint32_t packed = (static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(month) << 21) |
                            (static_cast<uint32_t>(day) << 16) | (static_cast<uint32_t>(hour) << 11) |
                            (static_cast<uint32_t>(minute) << 5) | static_cast<uint32_t>(second / 2);
    return static_cast<int32_t>(packed);
}

String CDateTime::format(const String& pattern) const {
    String text = pattern;
    text = detail::replaceAll(text, "%d", printed("%02d", day));
    text = detail::replaceAll(text, "%F", printed("%04d-%02d-%02d", year, month, day));
    text = detail::replaceAll(text, "%H", printed("%02d", hour));
    text = detail::replaceAll(text, "%m", printed("%02d", month));
    text = detail::replaceAll(text, "%M", printed("%02d", minute));
    text = detail::replaceAll(text, "%R", printed("%02d:%02d", hour, minute));
    text = detail::replaceAll(text, "%S", printed("%02d", second));
    text = detail::replaceAll(text, "%T", printed("%02d:%02d:%02d", hour, minute, second));
    text = detail::replaceAll(text, "%x", printed("%02d/%02d/%02d", day, month, twoDigitYear(year)));
    text = detail::replaceAll(text, "%X", printed("%02d:%02d:%02d", hour, minute, second));
    text = detail::replaceAll(text, "%y", printed("%02d", twoDigitYear(year)));
    text = detail::replaceAll(text, "%Y", printed("%d", year));
    if (zoneOffset == kUtc) {
        text = detail::replaceAll(text, "%z", String("Z"));
    } else if (zoneOffset != kUnknownZone) {
        const int32_t magnitude = std::abs(zoneOffset);
        text = detail::replaceAll(text, "%z",
                               printed("%c%02d%02d", zoneOffset >= 0 ? '+' : '-', magnitude / 60, magnitude % 60));
    }
    return text;
}

}  // namespace zimra
