// The ISO 8601 reader: a table of texts it accepts with their fields, and of texts it refuses with its messages.
#include <gtest/gtest.h>

#include <string>

#include "zimra/CISO8601Parser.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

CDateTime parseText(const char* text) {
    return create<CISO8601Parser>()->parse(fromUTF8(text));
}

}  // namespace

TEST(CISO8601Parser, ReadsDatesTimesFractionsAndZones) {
    struct Case {
        const char* text;
        int32_t year, month, day, hour, minute, second, zone;
    };
    const Case cases[] = {
        {"2024-05-01T10:20:30Z", 2024, 5, 1, 10, 20, 30, CDateTime::kUtc},
        {"20240501 102030", 2024, 5, 1, 10, 20, 30, CDateTime::kUtc},
        {"202405-01T1020:30", 2024, 5, 1, 10, 20, 30, CDateTime::kUtc},
        {"2024-0501", 2024, 5, 1, -1, -1, -1, CDateTime::kUtc},
        {"0000-01-01", 0, 1, 1, -1, -1, -1, CDateTime::kUtc},
        {"2024-05-01T10:20:30+01:30", 2024, 5, 1, 10, 20, 30, 90},
        {"2024-05-01T10:20:30+0130", 2024, 5, 1, 10, 20, 30, 90},
        {"2024-05-01T10:20:30-01:30", 2024, 5, 1, 10, 20, 30, -90},
        {"2024-05-01T10:20:30.123456789012345678901234567890Z", 2024, 5, 1, 10, 20, 30, CDateTime::kUtc},
        {"2024-05-01T10:20:30,5-00:15", 2024, 5, 1, 10, 20, 30, -15},
        {"2024-05-01T10:20:30.", 2024, 5, 1, 10, 20, 30, CDateTime::kUtc},
        // Anything else behind the seconds is an explicit offset of 0, and the rest is not read.
        {"2024-05-01T10:20:30Xanything 99", 2024, 5, 1, 10, 20, 30, 0},
        // Ranges are per field only: day 31 in every month, hour 24, leap second 60 in every minute.
        {"2023-02-31T24:00:60", 2023, 2, 31, 24, 0, 60, CDateTime::kUtc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CDateTime value = parseText(c.text);
        EXPECT_EQ(value.year, c.year);
        EXPECT_EQ(value.month, c.month);
        EXPECT_EQ(value.day, c.day);
        EXPECT_EQ(value.hour, c.hour);
        EXPECT_EQ(value.minute, c.minute);
        EXPECT_EQ(value.second, c.second);
        EXPECT_EQ(value.zoneOffset, c.zone);
    }
}

TEST(CISO8601Parser, RefusesBrokenTextsNamingTheRuleAndTheBytePosition) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "'date-century' must be 2 digits (00-99) at '0'"},
        {"x024-05-01", "'date-century' must be 2 digits (00-99) at '0'"},
        {"2x24-05-01", "'date-century' must be 2 digits (00-99) at '2'"},
        {"20x4-05-01", "'date-decade' must be 1 digits (0-9) at '4'"},
        {"202x-05-01", "'date-decade' must be 1 digits (0-9) at '6'"},
        {"2024", "unexpected end of stream"},
        {"2024-05", "unexpected end of stream"},
        {"2024-", "'datepart-fullyear' expected ':' or '' but '-' found at '10'"},
        {"2024/05/01", "'datepart-fullyear' expected ':' or '' but '/' found at '8'"},
        {"2024-5-01", "No valid month found (12)"},
        {"2024-13-01", "No valid month found (14)"},
        {"2024-00-01", "No valid month found (14)"},
        {"2024-05/01", "'datespec-full' expected '-' or '' but '/' found at '14'"},
        {"2024-05-1", "No valid day found (18)"},
        {"2024-05-32", "No valid day found (20)"},
        {"2024-05-00", "No valid day found (20)"},
        {"2024-05-01X10:20:30", "' ' or 'T' expected (20)"},
        {"2024-05-01T", "Time hour must be 2 digits at '22'"},
        {"2024-05-01T1", "Time hour must be 2 digits at '24'"},
        {"2024-05-01T25:00:00", "Time hour only 00-24 allowed at '26'"},
        {"2024-05-01T10", "unexpected end of stream"},
        {"2024-05-01T10:", "'timespec-hour' expected ':' or '' but ':' found at '28'"},
        {"2024-05-01T10:2", "Time minutes must be 2 digits at '30'"},
        {"2024-05-01T10:60:00", "Time minutes only 00-59 allowed at '32'"},
        {"2024-05-01T10:20", "unexpected end of stream"},
        {"2024-05-01T10:20Z", "'timespec-hour' expected ':' or '' but 'Z' found at '32'"},
        {"2024-05-01T10:20:3", "Time seconds must be 2 digits at '36'"},
        {"2024-05-01T10:20:61", "Time seconds only 00-58, 00-59, 00-60 (based on leap-second rules) allowed at '38'"},
        {"2024-05-01T10:20:30+1", "Time hour must be 2 digits at '42'"},
        {"2024-05-01T10:20:30+01", "unexpected end of stream"},
        {"2024-05-01T10:20:30+01:", "Time minutes must be 2 digits at '46'"},
        {"2024-05-01T10:20:30-25:00", "Time hour only 00-24 allowed at '44'"},
        {"2024-05-01T10:20:30+01:75", "Time minutes only 00-59 allowed at '50'"},
        // A character outside the basic plane is two UTF-16 units, four bytes.
        {"\xF0\x9F\x98\x80", "'date-century' must be 2 digits (00-99) at '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseText(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const CParseError& error) {
            EXPECT_EQ(utf8(error.getMessage()), c.message);
            EXPECT_EQ(utf8(error.getDescription()), "Parse error");
        }
    }
}
