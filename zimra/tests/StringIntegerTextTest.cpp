// Reading integers from text in radixes 2 to 36 and writing them as decimal text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "StringOpsTestSupport.h"
#include "zimra/CParseError.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

TEST(StringIntegerText, ReadsSignedAndUnsignedNumbers) {
    struct Case {
        std::u32string text;
        int radix;
        int64_t value;
    } cases[] = {
        {U"-42", 10, -42}, {U"+7", 10, 7},     {U"ff", 16, 255},  {U"FF", 16, 255},
        {U"12a", 16, 298}, {U"z", 36, 35},     {U"0", 2, 0},      {U"101", 2, 5},
        {U"2147483647", 10, 2147483647},       {U"-2147483648", 10, -2147483648LL},
    };
    for (const Case& c : cases) {
        for (Form f : allForms()) {
            const String s = make(f, c.text);
            SCOPED_TRACE(::testing::Message() << formName(f) << " " << printable(c.text));
            EXPECT_EQ(String::parseInt(s, c.radix), static_cast<int32_t>(c.value));
            EXPECT_EQ(String::parseInt64(s, c.radix), c.value);
        }
    }
    EXPECT_EQ(String::parseUInt(String(u"4294967295"), 10), 4294967295u);
    EXPECT_EQ(String::parseUInt64(String(u"ffffffffffffffff"), 16), UINT64_MAX);
    EXPECT_EQ(String::parseInt64(String(u"-9223372036854775808"), 10), INT64_MIN);
    // Overflow wraps instead of failing.
    EXPECT_EQ(String::parseInt(String(u"99999999999"), 10), static_cast<int32_t>(99999999999LL));
}

TEST(StringIntegerText, RefusesAnythingButTheWholeNumber) {
    const std::u32string bad[] = {U"", U"-", U"+", U"12a", U" 1", U"1 ", U"0x10", U"1.5",
                                  U"\uff11"};
    for (const std::u32string& text : bad) {
        for (Form f : allForms()) {
            const String s = make(f, text);
            if (s->isNull())
                continue;
            SCOPED_TRACE(::testing::Message() << formName(f) << " " << printable(text));
            try {
                String::parseInt(s, 10);
                ADD_FAILURE() << "parsed";
            } catch (const CParseError& e) {
                EXPECT_STREQ(e.what(), "Error parsing integer.");
            }
            EXPECT_THROW(String::parseInt64(s, 10), CParseError);
            EXPECT_EQ(String::parseInt(s, -5, 10), -5);
            EXPECT_EQ(String::parseInt64(s, int64_t(-6), 10), -6);
        }
    }
    EXPECT_THROW(String::parseUInt(String(u"-1"), 10), CParseError);
    EXPECT_THROW(String::parseUInt64(String(u"+1"), 10), CParseError);
    EXPECT_THROW(String::parseInt(String(u"12"), 2), CParseError);
}

TEST(StringIntegerText, WritesDecimalText) {
    EXPECT_EQ(codePoints(String::fromInt(int32_t(0))), U"0");
    EXPECT_EQ(codePoints(String::fromInt(std::numeric_limits<int32_t>::min())), U"-2147483648");
    EXPECT_EQ(codePoints(String::fromInt(std::numeric_limits<int64_t>::min())),
              U"-9223372036854775808");
    EXPECT_EQ(codePoints(String::fromInt(int64_t(1234567890123))), U"1234567890123");
}
