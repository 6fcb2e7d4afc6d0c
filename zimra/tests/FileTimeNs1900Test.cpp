// Conversions between Windows file times, the archive's nanoseconds since 1900 and POSIX times.
#include "zimra/FileTimeNs1900.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(FileTimeNs1900, ConvertsAtTheEdges) {
    struct Case {
        std::uint64_t fileTime;
        std::int64_t ns;
    };
    const Case cases[] = {
        {0, 0},                                              // 1601: before 1900
        {zimra::kFileTimeAt1900 - 1, 0},                     // one step before 1900
        {zimra::kFileTimeAt1900, 0},                         // 1900-01-01 exactly
        {zimra::kFileTimeAt1900 + 1, 100},                   // one step after
        {zimra::kFileTimeAt1970, 2208988800ll * 1000000000}, // 1970: 2,208,988,800 s after 1900
        {zimra::kFileTimeAt1900 + zimra::kNs1900StepLimit, INT64_MAX / 100 * 100},
        {UINT64_MAX, INT64_MAX / 100 * 100},                 // capped, never negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(zimra::FileTimeToNs1900(c.fileTime), c.ns) << c.fileTime;
}

TEST(FileTimeNs1900, GoesBackToTheFileTimeInWholeSteps) {
    EXPECT_EQ(zimra::Ns1900ToFileTime(0), zimra::kFileTimeAt1900);
    EXPECT_EQ(zimra::Ns1900ToFileTime(199), zimra::kFileTimeAt1900 + 1);
    EXPECT_EQ(zimra::Ns1900ToFileTime(-5), zimra::kFileTimeAt1900);
    const std::uint64_t now = 133500000000000000ull;
    EXPECT_EQ(zimra::Ns1900ToFileTime(zimra::FileTimeToNs1900(now)), now);
}

TEST(FileTimeNs1900, PosixTimesRoundTripThroughFileTimes) {
    struct Case {
        std::int64_t seconds, nanoseconds;
    };
    const Case cases[] = {{0, 0}, {1700000000, 123456700}, {-1, 999999900}, {-2208988800ll, 0}};
    for (const auto& c : cases) {
        std::int64_t s = 0, ns = 0;
        zimra::FileTimeToUnixTime(zimra::UnixTimeToFileTime(c.seconds, c.nanoseconds), s, ns);
        EXPECT_EQ(s, c.seconds);
        EXPECT_EQ(ns, c.nanoseconds);
    }
    EXPECT_EQ(zimra::UnixTimeToFileTime(0, 0), zimra::kFileTimeAt1970);
    EXPECT_EQ(zimra::UnixTimeToFileTime(-20000000000ll, 0), 0u);  // before 1601
}

}  // namespace
