// Building strings by insertion, range replacement and replacing every occurrence of something.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "StringOpsTestSupport.h"
#include "zimra/CCPCharEncoding.h"
#include "zimra/CUTF8CharEncoding.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

namespace {

const uint32_t kUTF8 = makeEncodingTag("UTF8");

// Every non-overlapping occurrence from left to right replaced, with std::u32string.
std::u32string replacedAll(std::u32string text, const std::u32string& find,
                           const std::u32string& by) {
    for (size_t at = text.find(find); at != std::u32string::npos; at = text.find(find, at + by.size()))
        text.replace(at, find.size(), by);
    return text;
}

}  // namespace

TEST(StringInsert, PutsTextInEveryEncoding) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String s = make(f, U"abcde");
        const String appended(s->append(u""));
        EXPECT_NE(appended.get(), s.get());
        EXPECT_EQ(codePoints(appended), U"abcde");
        EXPECT_TRUE(appended->isNullTerminated());
        EXPECT_EQ(appended->getEncodingTag(), s->getEncodingTag());
        EXPECT_EQ(codePoints(s->replaceRange(1, 2, u"")), U"ade");
        EXPECT_EQ(codePoints(s->replaceRange(1, -1, "XY")), U"aXY");
        EXPECT_EQ(codePoints(s->replaceRange(StringPos{5, s->getByteLength()}, 0, u"!")),
                  codePoints(s->append(u"!")));
        EXPECT_EQ(codePoints(s->prepend(*String(U"\u00e9"))), U"\u00e9abcde");
        EXPECT_EQ(codePoints(s->append("\xE9")), U"abcde\u00e9");
        EXPECT_EQ(s->append(u"xyz")->getLength(), 8);
        // Starts and counts that reach outside the string stop at its ends.
        EXPECT_EQ(codePoints(s->replaceRange(3, 100, u"!")), U"abc!");
        EXPECT_EQ(codePoints(s->replaceRange(StringPos{9, 1 << 20}, 4, u"!")), U"abcde!");
        EXPECT_EQ(codePoints(s->replaceRange(kStringEnd, 0, u"!")), U"abcde!");
        EXPECT_EQ(codePoints(s->replaceRange(StringPos{-3, -3}, -7, u"!")), U"!abcde");
    }
}

TEST(StringInsert, WidensToUTF8ForCharactersTheEncodingCannotStore) {
    // The code page has no Zhe; the old text keeps its non-ASCII characters.
    const String cp = toCodePage(String(u"\u00e9t\u00e9 \u20ac"));
    const String wide(cp->append(u"\u0416"));
    EXPECT_TRUE(wide->isEncoding(kUTF8));
    EXPECT_EQ(codePoints(wide), U"\u00e9t\u00e9 \u20ac\u0416");
    // Latin-1 stores any character, those above U+00FF as a question mark.
    EXPECT_EQ(codePoints(toLatin1(String(u"a"))->append(u"\u0416")), U"a?");
    // Values no encoding can store are left out, and the widening happens once.
    const char32_t outOfRange[] = {U'x', 0x110000, U'y', 0};
    const String big(outOfRange);
    const String grown(String(u"ab")->replaceRange(1, 0, *big));
    EXPECT_TRUE(grown->isEncoding(kUTF8));
    EXPECT_EQ(codePoints(grown), U"axyb");
    EXPECT_EQ(codePoints(String(u"ab")->append(*make(Form::kUtf32, U"\U0001F600"))), U"ab\U0001F600");
}

TEST(StringReplace, ReplacesEveryOccurrenceFromTheLeft) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        EXPECT_EQ(codePoints(make(f, U"aaa")->replaceAll(u"aa", u"b")), U"ba");
        EXPECT_EQ(codePoints(make(f, U"a-b-c")->replaceAll("-", "")), U"abc");
        EXPECT_EQ(codePoints(make(f, U"aAa")->replaceAllNoCase(static_cast<uint32_t>('A'), 'x')),
                  U"xxx");
        EXPECT_EQ(codePoints(make(f, U"aAa")->replaceAllNoCase(*String(u"A"), *String(u"Bc"))),
                  U"BcBcBc");
        const String same = make(f, U"abc");
        EXPECT_EQ(P<IString>(same->replaceAll(u"x", u"y")).get(), same.get());
        // An empty text to find would match everywhere without moving on: nothing is replaced.
        EXPECT_EQ(P<IString>(same->replaceAll(u"", u"y")).get(), same.get());
        const char* entries[] = {"ab", "a"};
        TTextList<const char*> list{entries, 2};
        EXPECT_EQ(codePoints(make(f, U"aab")->replaceAnyOf(list, "-")), U"--");
        const char* withEmpty[] = {"", "b"};
        TTextList<const char*> listWithEmpty{withEmpty, 2};
        EXPECT_EQ(codePoints(make(f, U"abab")->replaceAnyOf(listWithEmpty, "+")), U"a+a+");
        TTextRef<char16_t> set{u"ac", -1};
        EXPECT_EQ(codePoints(make(f, U"abcd")->replaceAnyCharOf(&set, static_cast<uint32_t>('_'))),
                  U"_b_d");
        TTextRef<char32_t> upper{U"B", -1};
        EXPECT_EQ(codePoints(make(f, U"abcb")->replaceAnyCharOfNoCase(&upper, *String(u"<>"))),
                  U"a<>c<>");
    }
}

TEST(StringReplace, ManyMatchesInLongTextsAgreeWithStdReplace) {
    std::mt19937 rng(3);
    const std::u32string alphabet = U"ab \u00e9\u20ac\U0001F600";
    for (int round = 0; round < 60; ++round) {
        std::u32string text(rng() % 400, U'a');
        for (char32_t& c : text)
            c = alphabet[rng() % alphabet.size()];
        const std::u32string find = alphabet.substr(rng() % 3, 1 + rng() % 2);
        const std::u32string by = round % 3 ? U"\u00e9X" : U"";
        for (Form f : {Form::kUtf8, Form::kUtf16, Form::kUtf32, Form::kUtf16Slice}) {
            const String s = make(f, text);
            const String replaced(s->replaceAll(*make(Form::kUtf16, find), *make(Form::kUtf8, by)));
            EXPECT_EQ(codePoints(replaced), replacedAll(text, find, by)) << formName(f);
            EXPECT_EQ(replaced->getLength(), static_cast<int32_t>(codePoints(replaced).size()));
        }
    }
}

TEST(StringReplace, WidensWhenTheReplacementCannotBeStored) {
    const String cp = toCodePage(String(u"a-b-\u00e9"));
    const String replaced(cp->replaceAll(static_cast<uint32_t>('-'), 0x416));
    EXPECT_TRUE(replaced->isEncoding(kUTF8));
    EXPECT_EQ(codePoints(replaced), U"a\u0416b\u0416\u00e9");
    const char32_t outOfRange[] = {0x110000, 0};
    EXPECT_EQ(codePoints(String(u"a-b")->replaceAll(*String(u"-"), *String(outOfRange))), U"ab");
    // A replacement by a code point keeps the length.
    TTextRef<char> set{"ab", -1};
    EXPECT_EQ(String(u"abcab")->replaceAnyCharOf(&set, static_cast<uint32_t>('z'))->getLength(), 5);
}

TEST(StringReplace, HandleFormsUseTheOperations) {
    String s(u"one two");
    s += " three";
    s += u" \u00e9";
    EXPECT_EQ(codePoints(s), U"one two three \u00e9");
    EXPECT_EQ(codePoints(s + u"!"), U"one two three \u00e9!");
    EXPECT_EQ(codePoints("\xE9 " + s), U"\u00e9 one two three \u00e9");
    EXPECT_EQ(codePoints(s.replaceAll("o", "0")), U"0ne tw0 three \u00e9");
    EXPECT_EQ(codePoints(s.replaceAll(String(u"t"), String(u"T"))), U"one Two Three \u00e9");
}
