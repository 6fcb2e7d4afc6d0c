// Trimming the ends of strings and counting occurrences in them.
#include <gtest/gtest.h>

#include "StringOpsTestSupport.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

namespace {

const uint32_t kLatin1 = makeEncodingTag("LAT1");

}  // namespace

TEST(StringTrim, TrimsOneCharacterOrASetAtEitherEnd) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String s = make(f, U"  a ");
        const String trimmed(s->trim(static_cast<uint32_t>(' ')));
        EXPECT_EQ(codePoints(trimmed), U"a");
        EXPECT_FALSE(trimmed->isNullTerminated());
        EXPECT_EQ(trimmed->getData(), s->getData() + offsetOf(s, 2));
        const String spaces(make(f, U"   ")->trim(static_cast<uint32_t>(' ')));
        EXPECT_TRUE(spaces->isEmpty());
        EXPECT_TRUE(spaces->isEncoding(kLatin1));
        EXPECT_EQ(codePoints(make(f, U"ax")->trimStart(static_cast<uint32_t>('x'))), U"ax");
        EXPECT_EQ(codePoints(make(f, U"axX")->trimEndNoCase(static_cast<uint32_t>('X'))), U"a");
        EXPECT_EQ(codePoints(make(f, U"XxaX")->trimStartNoCase(static_cast<uint32_t>('x'))),
                  U"aX");
        TTextRef<char> blanks{" \t", -1};
        EXPECT_EQ(codePoints(make(f, U"\t \tb c \t")->trim(&blanks)), U"b c");
        EXPECT_EQ(codePoints(make(f, U"\t \tb c \t")->trimEnd(&blanks)), U"\t \tb c");
        TTextRef<char16_t> none{u"", -1};
        EXPECT_EQ(codePoints(make(f, U" b ")->trim(&none)), U" b ");
        TTextRef<char32_t> ab{U"AB", -1};
        EXPECT_EQ(codePoints(make(f, U"abcab")->trimNoCase(&ab)), U"c");
        EXPECT_TRUE(P<IString>(make(f, U"")->trim(&blanks))->isEncoding(kLatin1));
    }
}

TEST(StringCount, CountsWithoutOverlapAndEndsOnEmptyTexts) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        EXPECT_EQ(make(f, U"aaaa")->count(u"aa"), 2);
        EXPECT_EQ(make(f, U"aA")->count(static_cast<uint32_t>('A')), 1);
        EXPECT_EQ(make(f, U"aA")->countNoCase(static_cast<uint32_t>('A')), 2);
        EXPECT_EQ(make(f, U"aAxa")->countNoCase("A"), 3);
        EXPECT_EQ(make(f, U"abab")->count(*make(Form::kUtf8, U"ab")), 2);
        const char16_t* entries[] = {u"ab", u"b"};
        TTextList<const char16_t*> list{entries, 2};
        EXPECT_EQ(make(f, U"abb")->countAnyOf(list), 2);
        EXPECT_EQ(make(f, U"ABB")->countAnyOfNoCase(list), 2);
        TTextRef<char> set{"ab", -1};
        EXPECT_EQ(make(f, U"acb")->countAnyCharOf(&set), 2);
        TTextRef<char32_t> upper{U"AB", -1};
        EXPECT_EQ(make(f, U"acB")->countAnyCharOfNoCase(&upper), 2);
        // An empty text would be found again at the same place for ever; it counts nothing.
        EXPECT_EQ(make(f, U"abc")->count(u""), 0);
        const char* withEmpty[] = {"", "c"};
        TTextList<const char*> emptyEntry{withEmpty, 2};
        EXPECT_EQ(make(f, U"abc")->countAnyOf(emptyEntry), 1);
        const String empty = make(f, U"");
        EXPECT_EQ(empty->count(u"a"), 0);
        EXPECT_EQ(empty->count(static_cast<uint32_t>('a')), 0);
        EXPECT_EQ(empty->countAnyCharOf(&set), 0);
        EXPECT_EQ(empty->countAnyOf(list), 0);
    }
}
