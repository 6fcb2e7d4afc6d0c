// Comparing strings by code points, without case, as prefixes and suffixes, and by locale.
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

#include "StringOpsTestSupport.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// -1, 0 or 1 as the comparison by code points defines it, for texts without case folding.
int reference(const std::u32string& a, const std::u32string& b) { return sign(a.compare(b)); }

}  // namespace

TEST(StringCompare, OrdersByCodePointsInEveryEncoding) {
    struct Case {
        std::u32string text;
        std::u32string other;
        int32_t start;
        int32_t count;
        int compare;
        int compareNoCase;
    } cases[] = {
        {U"abc", U"abc", 0, -1, 0, 0},
        {U"abc", U"abcd", 0, -1, -1, -1},
        {U"abcd", U"abc", 0, -1, 1, 1},
        {U"abcd", U"abcX", 0, 3, 0, 0},
        {U"[", U"A", 0, -1, 1, -1},  // A folds to a, which is after [
        {U"\u00e9", U"z", 0, -1, 1, 1},
        {U"xABC", U"abc", 1, -1, -1, 0},
        {U"abc", U"", -1, -1, 0, 0},  // from the end: the empty text is all there is
        {U"abc", U"a", -1, -1, -1, -1},
        {U"abc", U"bc", 1, 0, 0, 0},
        {U"Stra\u00dfe", U"STRASSE", 0, -1, 1, 1},
        // Long enough for the block-wise paths, with the difference in a late block.
        {U"The quick brown fox jumps over the lazy dog, twice over.",
         U"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG, TWICE OVER!", 0, -1, 1, 1},
        {U"The quick brown fox jumps over the lazy dog, twice over.",
         U"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG, TWICE OVER.", 0, -1, 1, 0},
    };
    for (const Case& c : cases) {
        for (Form f : allForms()) {
            const String s = make(f, c.text);
            if (s->isNull())
                continue;
            SCOPED_TRACE(::testing::Message() << formName(f) << " " << printable(c.text) << " vs "
                                              << printable(c.other));
            const std::u16string wide = utf16(c.other);
            EXPECT_EQ(s->compare(wide.c_str(), c.start, c.count), c.compare);
            EXPECT_EQ(s->compareNoCase(wide.c_str(), c.start, c.count), c.compareNoCase);
            for (Form g : allForms()) {
                const String other = make(g, c.other);
                if (other->isNull())
                    continue;
                EXPECT_EQ(s->compare(*other, c.start, c.count), c.compare) << formName(g);
                EXPECT_EQ(s->compareNoCase(*other, c.start, c.count), c.compareNoCase)
                    << formName(g);
                EXPECT_EQ(s->equals(*other, c.start, c.count), c.compare == 0) << formName(g);
                EXPECT_EQ(s->equalsNoCase(*other, c.start, c.count), c.compareNoCase == 0)
                    << formName(g);
            }
        }
    }
}

TEST(StringCompare, AgreesWithCodePointOrderOnLongMixedTexts) {
    // Texts that share long prefixes and part in every kind of place: inside a multi-byte
    // character, after a surrogate pair, at a block edge.
    std::mt19937 rng(7);
    const std::u32string alphabet = U"ab\u00e9\u00ea\u20ac\u20ad\U0001F600\U0001F601";
    for (int round = 0; round < 300; ++round) {
        std::u32string a(rng() % 60, U'a');
        for (char32_t& c : a)
            c = alphabet[rng() % alphabet.size()];
        std::u32string b = a;
        if (!b.empty() && round % 5 != 0)
            b[rng() % b.size()] = alphabet[rng() % alphabet.size()];
        if (round % 7 == 0)
            b.resize(rng() % (b.size() + 1));
        for (Form f : {Form::kUtf8, Form::kUtf16, Form::kUtf32, Form::kUtf8Slice}) {
            const String x = make(f, a);
            const String y = make(f, b);
            EXPECT_EQ(x->compare(*y, 0, -1), reference(a, b))
                << formName(f) << " " << printable(a) << " vs " << printable(b);
            EXPECT_EQ(x->compareTo(y.get()), reference(a, b));
        }
    }
}

TEST(StringCompare, BytesThatDoNotDecodeAreNotPartOfTheText) {
    // Equal bytes up to a byte that does not decode: the comparison still sees the characters.
    const String broken = fromUTF8("0123456789abcdefghij\xC3" "klmnop", 27);
    EXPECT_TRUE(broken->equals(u"0123456789abcdefghijklmnop", 0, -1));
    EXPECT_EQ(broken->compare(*String(u"0123456789abcdefghij\u00c3klmnop"), 0, -1), -1);
    EXPECT_EQ(broken->compare("0123456789abcdefghijklmnop", 0, -1), 0);
}

TEST(StringCompare, PrefixesSuffixesAndLengths) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String s = make(f, U"abcde");
        EXPECT_TRUE(s->matchesAt(u"cd", 2));
        EXPECT_TRUE(s->matchesAt(u"", 5));
        EXPECT_TRUE(s->matchesAt("", 0));
        EXPECT_FALSE(s->matchesAt(u"cdef", 2));
        EXPECT_TRUE(s->matchesAtNoCase("CD", 2));
        EXPECT_TRUE(s->equals(u"", -1, -1));
        EXPECT_FALSE(s->equals(u"", 0, -1));
        EXPECT_FALSE(s->equals("abcd", 2, -1));
        EXPECT_TRUE(s->endsWith(u"de"));
        EXPECT_TRUE(s->endsWith(""));
        EXPECT_TRUE(s->endsWith(*s));
        EXPECT_FALSE(s->endsWith(u"xabcde"));
        EXPECT_FALSE(s->endsWith(u"d"));
        EXPECT_TRUE(s->endsWithNoCase("CDE"));
        // Starts far outside the string are the nearest end of it.
        EXPECT_EQ(s->compare(u"", StringPos{99, 99999}, -1), 0);
        EXPECT_EQ(s->compare(u"abcde", StringPos{-4, -8}, -1), 0);
    }
}

TEST(StringCompare, CollatesByTheCurrentLocale) {
    const String a(u"abc");
    EXPECT_LT(a->collate(u"abd"), 0);
    EXPECT_GT(a->collate("abb"), 0);
    EXPECT_EQ(a->collate(*toUTF8(a)), 0);
    EXPECT_NE(a->collate(u"ABC"), 0);
    EXPECT_EQ(a->collateNoCase(u"ABC"), 0);
    EXPECT_EQ(String(u"\u00c9T\u00c9")->collateNoCase("\xE9t\xE9"), 0);
}
