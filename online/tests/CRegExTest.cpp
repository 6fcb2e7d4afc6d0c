// Regular expressions over PCRE2: groups, case, Unicode text and bad patterns.
#include <gtest/gtest.h>

#include "regex/pcre/CRegEx.h"
#include "zimra/CException.h"
#include "zimra/StringConversion.h"

TEST(CRegEx, GivesEveryGroupOfAMatch) {
    regex::pcre::CRegEx disc;
    disc.compile("\\s?[\\-\\/\\(\\[\\|,\\.]?\\s?(cd|Dis[ck])\\s*(\\d+)([\\s\\)\\]]?|[^a-z0-9])",
                 regex::pcre::CRegEx::kCaseless);
    const struct {
        const char* text;
        bool matches;
        const char* whole;
        const char* number;
    } cases[] = {
        {"Greatest Hits (Disc 2)", true, " (Disc 2)", "2"},
        {"Greatest Hits - CD 1", true, " - CD 1", "1"},
        {"Album [cd2] Bonus", true, " [cd2]", "2"},
        {"Caf\xC3\xA9 DISK 12", true, " DISK 12", "12"},
        {"Discography", false, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<regex::pcre::CMatch> groups;
        ASSERT_EQ(disc.match(zimra::toWideStdString(c.text), groups), c.matches) << c.text;
        if (!c.matches)
            continue;
        ASSERT_EQ(groups.size(), 4u);
        EXPECT_EQ(zimra::toUtf8StdString(groups[0].getText()), c.whole) << c.text;
        EXPECT_EQ(zimra::toUtf8StdString(groups[2].getText()), c.number) << c.text;
    }
    regex::pcre::CRegEx bad;
    EXPECT_THROW(bad.compile("(unclosed", 0), zimra::CException);
    std::vector<regex::pcre::CMatch> groups;
    EXPECT_FALSE(bad.match(u"anything", groups));
}
