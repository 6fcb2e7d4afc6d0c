// Tests of the clock and calendar service under fixed zone rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "zimra/CObject.h"
#include "zimra/posix/CTimeManager.h"
#include "ValueTestText.h"

using namespace zimra;

namespace {

// Central European rules written out, so the tests need no installed zone files.
class ZoneRules {
public:
    explicit ZoneRules(const char* tz) {
        const char* old = std::getenv("TZ");
        hadOld = old != nullptr;
        if (hadOld)
            previous = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneRules() {
        if (hadOld)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadOld = false;
    std::string previous;
};

constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr int64_t kHour = 3600LL * 1000000;

// The stamp of 2024-03-31 00:00 UTC; Berlin goes to summer time at 01:00 UTC that day.
int64_t springForwardDay() {
    posix::CTimeManager tm;
    STimeFields f;
    f.year = 2024;
    f.month = 3;
    f.day = 31;
    return tm.toMicrosFromUtc(f);
}

}  // namespace

TEST(CTimeManager, SplitsTheEpochAndSubSecondParts) {
    posix::CTimeManager tm;
    STimeFields f;
    tm.fromMicrosUtc(f, 0);
    EXPECT_EQ(1900, f.year);
    EXPECT_EQ(1, f.month);
    EXPECT_EQ(1, f.day);
    EXPECT_EQ(0, f.hour);
    EXPECT_EQ(1, f.dayOfWeek);  // a Monday
    EXPECT_EQ(0, f.zoneMinutes);
    EXPECT_EQ(0, f.appliedOffset);

    tm.fromMicrosUtc(f, 5 * 1000000LL + 1234);
    EXPECT_EQ(5, f.second);
    EXPECT_EQ(1, f.millisecond);
    EXPECT_EQ(234, f.microsecond);

    // Before 1900 the stamps are negative and still split into a proper date.
    tm.fromMicrosUtc(f, -1);
    EXPECT_EQ(1899, f.year);
    EXPECT_EQ(12, f.month);
    EXPECT_EQ(31, f.day);
    EXPECT_EQ(23, f.hour);
    EXPECT_EQ(59, f.second);
    EXPECT_EQ(999, f.millisecond);
    EXPECT_EQ(999, f.microsecond);
}

TEST(CTimeManager, JoinsUtcRecordsAndSetsTheirWeekday) {
    posix::CTimeManager tm;
    STimeFields f;
    f.year = 2000;
    f.month = 1;
    f.day = 1;
    EXPECT_EQ(3155673600000000LL, tm.toMicrosFromUtc(f));
    EXPECT_EQ(6, f.dayOfWeek);
    EXPECT_EQ(3155673600000LL, tm.toMillisFromUtc(f));

    // Round trip over a leap day and far dates.
    for (int64_t stamp : {0LL, 3155673600000000LL + 59 * 86400LL * 1000000, -86400LL * 1000000 * 365 * 300,
                          86400LL * 1000000 * 365 * 500 + 123000}) {
        STimeFields g;
        tm.fromMicrosUtc(g, stamp);
        EXPECT_EQ(stamp, tm.toMicrosFromUtc(g)) << stamp;
    }
}

TEST(CTimeManager, RecordsDropTheSubMillisecondPartOnTheWayBack) {
    posix::CTimeManager tm;
    STimeFields f;
    tm.fromMicrosUtc(f, -1500);
    EXPECT_EQ(998, f.millisecond);
    EXPECT_EQ(500, f.microsecond);
    EXPECT_EQ(-2000, tm.toMicrosFromUtc(f));
    EXPECT_EQ(-2, tm.toMillisFromUtc(f));
    tm.fromMillisUtc(f, -1);
    EXPECT_EQ(-1, tm.toMillisFromUtc(f));
}

TEST(CTimeManager, LocalRecordsFollowDaylightSavingChanges) {
    ZoneRules zone(kBerlin);
    posix::CTimeManager tm;
    const int64_t day = springForwardDay();
    STimeFields before;
    STimeFields after;
    tm.fromMicrosLocal(before, day + 30 * 60 * 1000000LL);  // 00:30 UTC, 01:30 CET
    tm.fromMicrosLocal(after, day + 90 * 60 * 1000000LL);   // 01:30 UTC, 03:30 CEST
    EXPECT_EQ(1, before.hour);
    EXPECT_EQ(60, before.zoneMinutes);
    EXPECT_EQ(3, after.hour);
    EXPECT_EQ(120, after.zoneMinutes);
    EXPECT_EQ(kHour, after.appliedOffset - before.appliedOffset);
    EXPECT_EQ(kHour, before.zoneBias);
    EXPECT_EQ(kHour, after.zoneBias);
    EXPECT_EQ(kHour, tm.getTimeZoneBias());
}

TEST(CTimeManager, LocalWallTimeConvertsWithTheOffsetInForceThen) {
    ZoneRules zone(kBerlin);
    posix::CTimeManager tm;
    const int64_t day = springForwardDay();
    // 01:30 local on the day of the change is still winter time: 00:30 UTC. Reading the offset at
    // 01:30 UTC instead would give summer time and an hour too early.
    STimeFields wall;
    wall.year = 2024;
    wall.month = 3;
    wall.day = 31;
    wall.hour = 1;
    wall.minute = 30;
    EXPECT_EQ(day + 30 * 60 * 1000000LL, tm.toMicrosFromLocal(wall));

    STimeFields utc;
    tm.localToUtc(utc, wall);
    EXPECT_EQ(0, utc.hour);
    EXPECT_EQ(30, utc.minute);
    EXPECT_EQ(0, utc.dayOfWeek);

    STimeFields back;
    tm.utcToLocal(back, utc);
    EXPECT_EQ(1, back.hour);
    EXPECT_EQ(30, back.minute);

    for (int64_t t : {day - 5 * kHour, day + 12 * kHour + 345000})
        EXPECT_EQ(t, tm.localToUtcMicros(tm.utcToLocalMicros(t))) << t;
}

TEST(CTimeManager, LocalOffsetWorksAtMillisecondPrecision) {
    ZoneRules zone(kBerlin);
    posix::CTimeManager tm;
    const int64_t t = springForwardDay() + 1234;
    EXPECT_EQ(t - 234 + kHour, tm.utcToLocalMicros(t));
    EXPECT_EQ(kHour - 234, tm.getLocalOffset(t));
    STimeFields f;
    tm.fromMicrosLocal(f, t);
    EXPECT_EQ(0, f.microsecond);
    EXPECT_EQ(1, f.millisecond);
}

TEST(CTimeManager, DateTimeTextIsDateSpaceTimeWithoutSeconds) {
    const char* old = std::getenv("LC_ALL");
    std::string previous = old ? old : "";
    setenv("LC_ALL", "C", 1);
    posix::CTimeManager tm;
    STimeFields f;
    f.year = 2024;
    f.month = 12;
    f.day = 16;
    f.hour = 13;
    f.minute = 45;
    f.second = 30;
    const int64_t stamp = tm.toMicrosFromUtc(f);
    const String text = tm.formatDateTime(stamp);
    if (old)
        setenv("LC_ALL", previous.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ("12/16/24 13:45", valuetest::utf8(text));
}

TEST(CTimeManager, LocalTimeCarriesThePresentOffset) {
    ZoneRules zone("UTC-5:30");
    posix::CTimeManager tm;
    STimeFields f;
    tm.getLocalTime(f);
    EXPECT_EQ(330, f.zoneMinutes);
    EXPECT_GE(f.year, 2024);
}
