// Cutting strings into tokens at characters, texts, set members and list entries.
#include <gtest/gtest.h>

#include <vector>

#include "StringOpsTestSupport.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

namespace {

// Every token until the null String, as text; the delimiter is asked for by cut.
template <class Cut>
std::vector<std::u32string> tokens(Cut cut) {
    std::vector<std::u32string> out;
    StringPos cursor = kStringStart;
    for (int guard = 0; guard < 100; ++guard) {
        const String token = cut(cursor);
        if (token->isNull())
            return out;
        out.push_back(codePoints(token));
    }
    ADD_FAILURE() << "no end of tokens";
    return out;
}

using Tokens = std::vector<std::u32string>;

}  // namespace

TEST(StringTokenize, CutsAtEveryDelimiterForm) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String s = make(f, U"a,b,,c");
        const Tokens expected = {U"a", U"b", U"", U"c"};
        EXPECT_EQ(tokens([&](StringPos& c) { return s->nextToken(c, static_cast<uint32_t>(',')); }),
                  expected);
        EXPECT_EQ(tokens([&](StringPos& c) { return s->nextToken(c, u","); }), expected);
        EXPECT_EQ(tokens([&](StringPos& c) { return s->nextToken(c, ","); }), expected);
        EXPECT_EQ(tokens([&](StringPos& c) { return s->nextToken(c, *String(u",")); }), expected);
        const String tail = make(f, U"a,");
        EXPECT_EQ(tokens([&](StringPos& c) { return tail->nextToken(c, u","); }),
                  (Tokens{U"a", U""}));
        const String pair = make(f, U"key::value");
        EXPECT_EQ(tokens([&](StringPos& c) { return pair->nextToken(c, u"::"); }),
                  (Tokens{U"key", U"value"}));
        const String mixed = make(f, U"axbXc");
        EXPECT_EQ(tokens([&](StringPos& c) { return mixed->nextTokenNoCase(c, "X"); }),
                  (Tokens{U"a", U"b", U"c"}));
    }
    const String empty(u"");
    EXPECT_EQ(tokens([&](StringPos& c) { return empty->nextToken(c, u","); }),
              (Tokens{U""}));
}

TEST(StringTokenize, SetsAndListsReportTheDelimiter) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String s = make(f, U"a;b,c");
        TTextRef<char16_t> set{u";,", -1};
        std::vector<int32_t> which;
        EXPECT_EQ(tokens(
                         [&](StringPos& c) {
                             int32_t w = 9;
                             String t = s->nextTokenAtAnyOf(c, &set, &w);
                             if (!t->isNull())
                                 which.push_back(w);
                             return t;
                         }),
                  (Tokens{U"a", U"b", U"c"}));
        EXPECT_EQ(which, (std::vector<int32_t>{0, 1, -1}));
        const String x = make(f, U"x<>y<z");
        const char* entries[] = {"<>", "<"};
        TTextList<const char*> list{entries, 2};
        which.clear();
        EXPECT_EQ(tokens(
                         [&](StringPos& c) {
                             int32_t w = 9;
                             String t = x->nextTokenAtAnyOf(c, list, &w);
                             if (!t->isNull())
                                 which.push_back(w);
                             return t;
                         }),
                  (Tokens{U"x", U"y", U"z"}));
        EXPECT_EQ(which, (std::vector<int32_t>{0, 1, -1}));
    }
}

TEST(StringTokenize, TokensAreViewsAndTheEndIsFinal) {
    const String s = make(Form::kUtf8Slice, U"ab cd");
    StringPos cursor = kStringStart;
    const String first = s->nextToken(cursor, static_cast<uint32_t>(' '));
    EXPECT_EQ(first->getData(), s->getData());
    EXPECT_EQ(cursor, (StringPos{3, 3}));
    EXPECT_EQ(codePoints(s->nextToken(cursor, static_cast<uint32_t>(' '))), U"cd");
    EXPECT_EQ(cursor, kStringEnd);
    int32_t which = 5;
    TTextRef<char> set{" ", -1};
    EXPECT_TRUE(s->nextTokenAtAnyOf(cursor, &set, &which)->isNull());
    EXPECT_EQ(which, -1);
    // An empty delimiter gives an empty token and leaves the cursor where it was.
    StringPos here{1, 1};
    EXPECT_TRUE(s->nextToken(here, u"")->isEmpty());
    EXPECT_EQ(here, (StringPos{1, 1}));
    // A cursor outside the string is cut back to it.
    StringPos far{40, 1 << 20};
    EXPECT_TRUE(s->nextToken(far, u" ")->isEmpty());
    EXPECT_EQ(far, kStringEnd);
}
