// Tests of the file times value and the access-denied file error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ValueTestText.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileTimes.h"
#include "zimra/Create.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

TEST(CFileTimes, DatesFollowTheUtcFlagAndTimestampsStayUnchanged) {
    const char* old = std::getenv("TZ");
    const std::string previous = old ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();

    // 2000-01-01 12:00 UTC in milliseconds of the time base.
    const int64_t noon = 3155673600000LL + 12 * 3600LL * 1000;
    P<CFileTimes> local = create<CFileTimes>(noon, noon + 1000, noon + 2000, false);
    P<CFileTimes> utc = create<CFileTimes>(noon, noon + 1000, noon + 2000, true);
    EXPECT_EQ(13, local->getCreationTime().hour);
    EXPECT_EQ(60, local->getCreationTime().zoneOffset);
    EXPECT_EQ(12, utc->getCreationTime().hour);
    EXPECT_EQ(CDateTime::kUtc, utc->getCreationTime().zoneOffset);
    EXPECT_EQ(1, utc->getLastAccessTime().second);
    EXPECT_EQ(2, utc->getLastWriteTime().second);
    EXPECT_EQ(noon, local->getCreationTimestamp());
    EXPECT_EQ(noon + 1000, local->getLastAccessTimestamp());
    EXPECT_EQ(noon + 2000, local->getLastWriteTimestamp());

    if (old)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(CFileAccessDeniedError, GivenMessageWithoutUriStaysAsItIs) {
    try {
        throw CFileAccessDeniedError(str("No write access"), nullptr);
    } catch (const CFileError& error) {
        EXPECT_EQ("No write access", utf8(error.getMessage()));
        EXPECT_EQ("FileAccessDeniedError", utf8(error.getDescription()));
    }
    const CFileAccessDeniedError unknown(str("Cannot write %URI%"), nullptr);
    EXPECT_EQ("Cannot write <uri unknown>", utf8(unknown.getMessage()));
}
