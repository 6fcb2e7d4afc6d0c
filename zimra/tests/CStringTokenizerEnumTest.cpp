// Splitting at a separator and into lines: empty tokens, the end, zero characters and counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValueTestText.h"
#include "zimra/CStringLineTokenizerEnum.h"
#include "zimra/CStringTokenizerEnum.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

namespace {

std::vector<std::string> tokens(CStringTokenizerEnum& tokenizer) {
    std::vector<std::string> out;
    while (tokenizer.hasMoreTokens())
        out.push_back(utf8(tokenizer.nextToken()));
    return out;
}

}  // namespace

TEST(CStringTokenizerEnum, SplitsAtEverySeparatorWithoutATrailingEmptyToken) {
    using List = std::vector<std::string>;
    const struct {
        std::string text;
        List expected;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {",", {""}},
        {",,,", {"", "", ""}},
        {"", {}},
        {"\xe2\x82\xac,\xf0\x9f\x98\x80", {"\xe2\x82\xac", "\xf0\x9f\x98\x80"}},
        {std::string("a,b\0,c", 6), {"a", "b"}},
    };
    for (const auto& c : cases) {
        CStringTokenizerEnum tokenizer(str(c.text), u',');
        EXPECT_EQ(tokenizer.countTokens(), static_cast<int32_t>(c.expected.size())) << c.text;
        EXPECT_EQ(tokens(tokenizer), c.expected) << c.text;
        EXPECT_EQ(utf8(tokenizer.nextToken()), "");
        EXPECT_FALSE(tokenizer.hasMoreTokens());
    }

    CStringTokenizerEnum nulls(str("a//b"), u'/');
    EXPECT_EQ(utf8(nulls.next()), "a");
    EXPECT_TRUE(nulls.next()->isNull());
    EXPECT_EQ(utf8(nulls.next()), "b");
    EXPECT_FALSE(nulls.hasMore());

    CStringTokenizerEnum partly(str("1.2.3"), u'.');
    partly.nextToken();
    EXPECT_EQ(partly.countTokens(), 3);
    EXPECT_EQ(utf8(partly.nextToken()), "2");
}

TEST(CStringLineTokenizerEnum, SplitsAtLineFeedsAndDropsCarriageReturns) {
    using List = std::vector<std::string>;
    const struct {
        const char* text;
        List expected;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\rb", {"ab"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        CStringLineTokenizerEnum lines(str(c.text));
        EXPECT_EQ(lines.countTokens(), static_cast<int32_t>(c.expected.size())) << c.text;
        EXPECT_EQ(tokens(lines), c.expected) << c.text;
    }
}
