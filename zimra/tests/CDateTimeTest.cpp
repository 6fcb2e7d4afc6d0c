// Tests of calendar dates: packed DOS values, formatting codes and conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ValueTestText.h"
#include "zimra/CDateTime.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

TEST(CDateTime, DefaultValueHasUnknownZone) {
    CDateTime d;
    EXPECT_EQ(0, d.year);
    EXPECT_EQ(CDateTime::kUnknownZone, d.zoneOffset);
    EXPECT_EQ("at %z", utf8(d.format(str("at %z"))));
}

TEST(CDateTime, PacksAndUnpacksDosDateTime) {
    const CDateTime d(2024, 12, 16, 13, 45, 31, 60);
    const int64_t packed = d.toDosDateTime();
    EXPECT_EQ(44, (packed >> 25) & 127);
    EXPECT_EQ(12, (packed >> 21) & 15);
    EXPECT_EQ(16, (packed >> 16) & 31);
    EXPECT_EQ(13, (packed >> 11) & 31);
    EXPECT_EQ(45, (packed >> 5) & 63);
    EXPECT_EQ(15, packed & 31);  // the odd second is lost

    const CDateTime back = CDateTime::fromDosDateTime(packed);
    EXPECT_EQ(2024, back.year);
    EXPECT_EQ(12, back.month);
    EXPECT_EQ(16, back.day);
    EXPECT_EQ(13, back.hour);
    EXPECT_EQ(45, back.minute);
    EXPECT_EQ(30, back.second);
    EXPECT_EQ(CDateTime::kUnknownZone, back.zoneOffset);

    // Years from 2044 set the top bit: the value is sign-extended, and only the low 32 bits are read.
    const int64_t late = CDateTime(2050, 1, 2, 3, 4, 6, 0).toDosDateTime();
    EXPECT_LT(late, 0);
    EXPECT_EQ(2050, CDateTime::fromDosDateTime(late).year);
    EXPECT_EQ(2050, CDateTime::fromDosDateTime(late & 0xFFFFFFFFLL).year);
}

TEST(CDateTime, FormatsEveryCode) {
    const CDateTime d(2026, 3, 7, 9, 5, 4, 60);
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%d", "07"}, {"%F", "2026-03-07"}, {"%H", "09"}, {"%m", "03"}, {"%M", "05"}, {"%R", "09:05"},
        {"%S", "04"}, {"%T", "09:05:04"}, {"%x", "07/03/26"}, {"%X", "09:05:04"}, {"%y", "26"},
        {"%Y", "2026"}, {"%Y-%Y", "2026-2026"}, {"%Y%m%d%H%M%S", "20260307090504"},
        {"%%d %q", "%07 %q"}, {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, utf8(d.format(str(c.pattern)))) << c.pattern;
}

TEST(CDateTime, FormatsZoneOffsets) {
    struct Case {
        int32_t offset;
        const char* expected;
    } cases[] = {
        {60, "+0100"}, {0, "+0000"}, {-300, "-0500"}, {-30, "-0030"}, {330, "+0530"},
        {CDateTime::kUtc, "Z"}, {CDateTime::kUnknownZone, "%z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, utf8(CDateTime(2024, 1, 1, 0, 0, 0, c.offset).format(str("%z")))) << c.offset;
}

TEST(CDateTime, ConvertsTimestampsThroughTheTimeManager) {
    const char* old = std::getenv("TZ");
    const std::string previous = old ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();

    const CDateTime utc(2000, 1, 1, 12, 0, 0, CDateTime::kUtc);
    const int64_t micros = utc.toMicroseconds();
    EXPECT_EQ(3155673600000000LL + 12 * 3600LL * 1000000, micros);
    EXPECT_EQ(micros / 1000, utc.toMilliseconds());

    const CDateTime local = CDateTime::fromLocalMilliseconds(micros / 1000 + 999);
    EXPECT_EQ(13, local.hour);
    EXPECT_EQ(60, local.zoneOffset);
    const CDateTime asUtc = CDateTime::fromUtcMicroseconds(micros);
    EXPECT_EQ(12, asUtc.hour);
    EXPECT_EQ(CDateTime::kUtc, asUtc.zoneOffset);

    // A local or unknown-zone value is read with the machine's rules, whatever offset it stores.
    const CDateTime wall(2000, 1, 1, 13, 0, 0, -300);
    EXPECT_EQ(micros, wall.toMicroseconds());
    const CDateTime toUtc = wall.toUtc();
    EXPECT_EQ(12, toUtc.hour);
    EXPECT_EQ(CDateTime::kUtc, toUtc.zoneOffset);
    EXPECT_EQ(micros, CDateTime(2000, 1, 1, 13, 0, 0, CDateTime::kUnknownZone).toMicroseconds());

    if (old)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
