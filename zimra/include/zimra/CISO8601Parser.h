// Reader of ISO 8601 date and time texts ("2024-05-01T10:20:30+02:00") into CDateTime values.
#pragma once

#include <cstdint>

#include "zimra/CDateTime.h"
#include "zimra/CParserBase.h"
#include "zimra/String.h"

namespace zimra {

// The date is always complete (four-digit year, month, day; each dash optional); a time, after a blank
// or "T", always has hour, minute and second (each colon optional), then an optional fraction of the
// second (read and dropped), then "Z", a "+hh[:]mm" or "-hh[:]mm" offset, or anything else, which is
// taken as an explicit offset of 0 and not examined further. Every failure throws CParseError naming the
// rule concerned and the byte position in the UTF-16 text.
//
// A parser is meant for one text.
class CISO8601Parser : public CParserBase {
public:
    CISO8601Parser() = default;

    // Fields the text lacks are -1 (a date alone has no hour, minute or second); the zone is
    // CDateTime::kUtc without an offset or with "Z", else the offset east of UTC in minutes.
    CDateTime parse(const String& text);

private:
    void parseDate();
    void parseTime();
    void parseZone();
    // Two digits in [low, high]; a first character that is no digit, a single digit or a value out of
    // range throws the error of the field.
    int32_t readTwoDigits(int32_t low, int32_t high, const char* tooFew, const char* outOfRange,
                          bool positioned);
    int32_t readOneDigit(const char* message);
    // After a field: the separator is skipped when it comes, and a digit must follow.
    void separator(char16_t skipped, const char* message);
    [[noreturn]] void fail(const char* message);
    [[noreturn]] void failWithCharacter(const char* message, char16_t found);
    [[noreturn]] void failPositioned(const char* message);

    bool utc = true;
    int32_t century = -1;
    int32_t decade = -1;
    int32_t yearDigit = -1;
    int32_t zoneMinutes = 0;
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
    int32_t hour = -1;
    int32_t minute = -1;
    int32_t second = -1;
    int32_t fraction = 0;
};

}  // namespace zimra
