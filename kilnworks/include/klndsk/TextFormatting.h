// Numbers, byte counts, durations and times as display texts, and a few counts that pages show.
#pragma once

#include <cstdint>
#include <string>

#include "vexa/EngineTime.h"

namespace klndsk {

// The application's placeholders replaced (the text unchanged without an application object).
std::u16string ExpandAppPlaceholders(const std::u16string& text, int32_t selector = -1);
// The user's digit grouping, no decimals (plain decimal without an application object).
std::u16string FormatNumber64(uint64_t value);
std::u16string IntToString(int32_t value);
std::u16string BoolToString(bool value);
// "%g" in the "C" locale: the decimal point is always ".".
std::u16string FormatDoubleC(double value);
// A caller's format of exactly one floating-point conversion ("%.3f", "%8.2e" ...) in the "C" locale; any
// other format gives the empty text.
std::u16string FormatDoubleCWith(double value, const char* format);
// " %.1f" in the "C" locale (leading blank).
std::u16string FormatOneDecimal(double value);
// "%.2gx" below 10, else "%.3gx", in the "C" locale.
std::u16string FormatSpeedFactor(double value);

// Bytes as "1023 bytes", "  1.5 KB" ... (format "%5.1f", or "%5.2f" with precision 2) up to TB, in the
// process's current locale; units are localised.
std::u16string FormatDataSize(int64_t bytes, int32_t precision);
// The value divided by base per unit step (unit -1: while 950 or more, at most four times), one decimal
// in the user's number format, then the unit name without a blank.
std::u16string FormatScaledValue(uint64_t value, int32_t unit, uint64_t base);
// "Bytes", "KB", "MB", "GB", "TB" for 0 to 4, localised; empty for any other index.
std::u16string GetSizeUnitName(int32_t unit);
// The bytes free to the calling user on the volume of the path, as FormatScaledValue with base 1024.
std::u16string FormatFreeDiskSpace(const std::u16string& path);

// Rounded up to whole seconds, "%02d:%02d" (localised format) of minutes and seconds; empty when negative.
std::u16string FormatMinutesSeconds(double seconds);
// Now in UTC as "%04d-%02d-%02d %02d:%02d:%02d": the time of the session report's entries.
std::string FormatUtcTimestamp();
// A file time (100 ns since 1601) taken as wall time: the user's short date, a blank, hours and minutes.
std::u16string FormatFileTime(int64_t fileTime);
// The engine's time in the local zone (UTC when that fails), as FormatFileTime.
std::u16string FormatEngineTime(const vexa::EngineTime& time);
// Nanoseconds since 1900-01-01 UTC: 0 before 1900, limited to what fits 64 bits.
int64_t FileTimeToNs1900(int64_t fileTime);
int64_t Ns1900ToFileTime(int64_t ns1900);

// Items between two progress updates: 10 up to 100 items, 100 up to 200, 200 up to 500, then 300.
int32_t UpdateIntervalForCount(int32_t count);
// Media of the capacity (less 2 MiB kept free on each) needed for the total; 0 when nothing fits.
int64_t CountMediaNeeded(int64_t capacity, int64_t total);
// A new GUID as lower-case hexadecimal with hyphens; empty when none can be made.
std::u16string NewGuidString();

}  // namespace klndsk
