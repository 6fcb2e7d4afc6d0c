// Number, size and time texts of the application services.
#include "klndsk/TextFormatting.h"

#include <sys/statvfs.h>
#include <uuid/uuid.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/ITimeManager.h"
#include "zimra/Localize.h"
#include "zimra/StringConversion.h"

namespace klndsk {

namespace text_formatting {

// 100-ns steps between 1601-01-01 and 1900-01-01.
constexpr int64_t kFileTime1900 = 94354848000000000LL;
// The largest count of 100-ns steps that can still be multiplied by 100.
constexpr int64_t kMaxSteps = 92233720368547758LL;
constexpr int64_t kReservedPerMedium = 2097152;

std::u16string ascii(const char* text) { return Utf8ToWide(text); }

std::u16string localized(const char* key, const char* english) {
    return CStringFromString(zimra::localize(zimra::String(key), zimra::String(english)));
}

// A format with exactly one floating-point conversion and nothing that would read another argument.
bool isSingleDoubleFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (!*p || !std::strchr("eEfFgGaA", *p))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

std::u16string formatC(const char* format, double value) {
    char buffer[256];
    zimra::formatInCLocale(buffer, sizeof buffer, format, value);
    return ascii(buffer);
}

// Wall-time fields as the framework's microseconds, read as if they were UTC.
int64_t wallMicros(int year, int month, int day, int hour, int minute, int second) {
    struct tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    const int64_t unix = static_cast<int64_t>(timegm(&fields));
    return (unix + 2208988800LL) * 1000000;
}

std::u16string dateAndTime(int64_t micros) {
    zimra::P<zimra::ITimeManager> time = zimra::get<zimra::ITimeManager>();
    return CStringFromString(time->formatDate(micros)) + u" " + CStringFromString(time->formatTime(micros));
}

}  // namespace text_formatting

std::u16string ExpandAppPlaceholders(const std::u16string& text, int32_t selector) {
    IKlnDskApp* app = getApp();
    return app ? app->expandPlaceholders(text, selector) : text;
}

std::u16string FormatNumber64(uint64_t value) {
    IKlnDskApp* app = getApp();
    return app ? app->formatNumber64(value) : text_formatting::ascii(std::to_string(value).c_str());
}

std::u16string IntToString(int32_t value) { return text_formatting::ascii(std::to_string(value).c_str()); }

std::u16string BoolToString(bool value) { return value ? u"true" : u"false"; }

std::u16string FormatDoubleC(double value) { return text_formatting::formatC("%g", value); }

std::u16string FormatDoubleCWith(double value, const char* format) {
    if (!format || !text_formatting::isSingleDoubleFormat(format))
        return std::u16string();
    return text_formatting::formatC(format, value);
}

std::u16string FormatOneDecimal(double value) { return text_formatting::formatC(" %.1f", value); }

std::u16string FormatSpeedFactor(double value) {
    return text_formatting::formatC(value < 10 ? "%.2gx" : "%.3gx", value);
}

std::u16string FormatDataSize(int64_t bytes, int32_t precision) {
    const char* format = precision == 2 ? "%5.2f" : "%5.1f";
    if (bytes < 1024)
        return IntToString(static_cast<int32_t>(bytes < INT32_MIN ? INT32_MIN : bytes)) + u" " +
               text_formatting::localized("Global.Unit.B", "bytes");
    static const struct {
        int shift;
        const char* key;
        const char* english;
    } units[] = {{40, "Global.Unit.TB", "TB"}, {30, "Global.Unit.GB", "GB"}, {20, "Global.Unit.MB", "MB"},
                 {10, "Global.Unit.KB", "KB"}};
    for (const auto& unit : units) {
        if (bytes >= (int64_t{1} << unit.shift)) {
            char buffer[64];
            // The process's current locale decides the decimal point, as the user sees it.
            std::snprintf(buffer, sizeof buffer, format,
                          static_cast<double>(bytes) / static_cast<double>(int64_t{1} << unit.shift));
            return Utf8ToWide(buffer) + u" " + text_formatting::localized(unit.key, unit.english);
        }
    }
    return std::u16string();
}

std::u16string GetSizeUnitName(int32_t unit) {
    switch (unit) {
        case 0:
            return text_formatting::localized("Global.Unit.Bytes", "Bytes");
        case 1:
            return text_formatting::localized("Global.Unit.KB", "KB");
        case 2:
            return text_formatting::localized("Global.Unit.MB", "MB");
        case 3:
            return text_formatting::localized("Global.Unit.GB", "GB");
        case 4:
            return text_formatting::localized("Global.Unit.TB", "TB");
        default:
            return std::u16string();
    }
}

std::u16string FormatScaledValue(uint64_t value, int32_t unit, uint64_t base) {
    double scaled = static_cast<double>(value);
    const double divisor = base == 0 ? 1.0 : static_cast<double>(base);
    int32_t index = 0;
    if (unit == -1) {
        while (scaled >= 950 && index < 4) {
            scaled /= divisor;
            ++index;
        }
    } else {
        index = unit < 0 ? 0 : unit > 4 ? 4 : unit;
        for (int32_t i = 0; i < index; ++i)
            scaled /= divisor;
    }
    IKlnDskApp* app = getApp();
    std::u16string number;
    if (app) {
        number = app->formatNumberDouble(scaled, 1);
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f", scaled);
        number = Utf8ToWide(buffer);
    }
    return number + GetSizeUnitName(index);
}

std::u16string FormatFreeDiskSpace(const std::u16string& path) {
    struct statvfs volume {};
    uint64_t free = 0;
    if (::statvfs(WideToUtf8(path).c_str(), &volume) == 0)
        free = static_cast<uint64_t>(volume.f_bavail) * static_cast<uint64_t>(volume.f_frsize);
    return FormatScaledValue(free, -1, 1024);
}

std::u16string FormatMinutesSeconds(double seconds) {
    if (seconds < 0 || std::isnan(seconds))
        return std::u16string();
    const double rounded = std::ceil(seconds);
    const auto whole = rounded > 2e15 ? int64_t{2000000000000000} : static_cast<int64_t>(rounded);
    const std::string format = WideToUtf8(text_formatting::localized("Global.MinSecFormat", "%02d:%02d"));
    char buffer[128];
    const int minutes = static_cast<int>(whole / 60 > INT32_MAX ? INT32_MAX : whole / 60);
    const int rest = static_cast<int>(whole % 60);
    // A translation carries its own format; anything but two integer conversions falls back to ours.
    int conversions = 0;
    bool safe = true;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '0'))
            ++j;
        safe = safe && j < format.size() && format[j] == 'd';
        ++conversions;
        i = j;
    }
    const char* used = (safe && conversions == 2) ? format.c_str() : "%02d:%02d";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buffer, sizeof buffer, used, minutes, rest);
#pragma GCC diagnostic pop
    return Utf8ToWide(buffer);
}

std::string FormatUtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    struct tm utc {};
    gmtime_r(&now, &utc);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buffer;
}

std::u16string FormatFileTime(int64_t fileTime) {
    return text_formatting::dateAndTime((fileTime - text_formatting::kFileTime1900) / 10);
}

std::u16string FormatEngineTime(const vexa::EngineTime& time) {
    const vexa::SystemTime local = vexa::engineTimeToLocalSystemTime(time);
    return text_formatting::dateAndTime(
        text_formatting::wallMicros(local.year, local.month, local.day, local.hour, local.minute, local.second));
}

int64_t FileTimeToNs1900(int64_t fileTime) {
    if (fileTime < text_formatting::kFileTime1900)
        return 0;
    int64_t steps = fileTime - text_formatting::kFileTime1900;
    if (steps > text_formatting::kMaxSteps)
        steps = text_formatting::kMaxSteps;
    return steps * 100;
}

int64_t Ns1900ToFileTime(int64_t ns1900) { return ns1900 / 100 + text_formatting::kFileTime1900; }

int32_t UpdateIntervalForCount(int32_t count) {
    if (count <= 100)
        return 10;
    if (count <= 200)
        return 100;
    if (count <= 500)
        return 200;
    return 300;
}

int64_t CountMediaNeeded(int64_t capacity, int64_t total) {
    if (total <= 0 || capacity <= text_formatting::kReservedPerMedium)
        return 0;
    const int64_t usable = capacity - text_formatting::kReservedPerMedium;
    return total / usable + (total % usable != 0 ? 1 : 0);
}

std::u16string NewGuidString() {
    uuid_t id;
    uuid_generate(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return Utf8ToWide(text);
}

}  // namespace klndsk
