// Upper- and lower-casing strings, checked against ICU's simple case mappings.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uvernum.h>

#include <string>

#include "StringOpsTestSupport.h"
#include "zimra/CUnicodeTable.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

namespace {

#define KILN_SYMBOL_NAME2(x) #x
#define KILN_SYMBOL_NAME(x) KILN_SYMBOL_NAME2(x)

// ICU's C functions, looked up at run time so that the test binary needs no ICU link of its own.
struct Icu {
    UChar32 (*toUpper)(UChar32) = nullptr;
    UChar32 (*toLower)(UChar32) = nullptr;
    void (*charAge)(UChar32, UVersionInfo) = nullptr;

    static const Icu& get() {
        static const Icu icu = [] {
            Icu loaded;
            void* library =
                dlopen("libicuuc.so." KILN_SYMBOL_NAME(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW);
            if (library) {
                loaded.toUpper = reinterpret_cast<UChar32 (*)(UChar32)>(
                    dlsym(library, KILN_SYMBOL_NAME(u_toupper)));
                loaded.toLower = reinterpret_cast<UChar32 (*)(UChar32)>(
                    dlsym(library, KILN_SYMBOL_NAME(u_tolower)));
                loaded.charAge = reinterpret_cast<void (*)(UChar32, UVersionInfo)>(
                    dlsym(library, KILN_SYMBOL_NAME(u_charAge)));
            }
            return loaded;
        }();
        return icu;
    }
    bool loaded() const { return toUpper && toLower && charAge; }

    // Assigned by Unicode 4.0, the version of the framework's table.
    bool inUnicode4(UChar32 c) const {
        UVersionInfo age;
        charAge(c, age);
        return (age[0] != 0 || age[1] != 0) && (age[0] < 4 || (age[0] == 4 && age[1] == 0));
    }
};

// Characters whose mappings both Unicode versions know in the same way.
std::u32string sharedCharacters(bool upper) {
    const Icu& icu = Icu::get();
    std::u32string out;
    for (UChar32 c = 1; c < 0x20000; ++c) {
        if ((c >= 0xD800 && c < 0xE000) || !icu.inUnicode4(c))
            continue;
        const UChar32 mapped = upper ? icu.toUpper(c) : icu.toLower(c);
        if (mapped == c || icu.inUnicode4(mapped))
            out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

TEST(StringCase, AgreesWithIcuOnEveryCharacterBothUnicodeVersionsKnow) {
    const Icu& icu = Icu::get();
    if (!icu.loaded())
        GTEST_SKIP() << "ICU's libicuuc is not installed";
    for (bool upper : {true, false}) {
        const std::u32string text = sharedCharacters(upper);
        ASSERT_GT(text.size(), 40000u);
        std::u32string expected;
        for (char32_t c : text)
            expected.push_back(static_cast<char32_t>(upper ? icu.toUpper(c) : icu.toLower(c)));
        for (Form f : {Form::kUtf16, Form::kUtf8, Form::kUtf32, Form::kUtf8Slice}) {
            const String s = make(f, text);
            const String converted(upper ? s->toUpper() : s->toLower());
            const std::u32string got = codePoints(converted);
            ASSERT_EQ(got.size(), expected.size()) << formName(f);
            int mismatches = 0;
            for (size_t i = 0; i < got.size() && mismatches < 10; ++i) {
                if (got[i] != expected[i]) {
                    ++mismatches;
                    ADD_FAILURE() << formName(f) << (upper ? " upper" : " lower") << " of U+"
                                  << std::hex << uint32_t(text[i]) << ": U+" << uint32_t(got[i])
                                  << ", ICU U+" << uint32_t(expected[i]);
                }
            }
            EXPECT_EQ(converted->getLength(), static_cast<int32_t>(expected.size()));
            EXPECT_EQ(converted->getEncodingTag(), s->getEncodingTag());
        }
    }
}

TEST(StringCase, HandsBackTheSameStringWhenNothingChanges) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String empty = make(f, U"");
        EXPECT_EQ(P<IString>(empty->toLower()).get(), empty.get());
        const String lower = make(f, U"abc \u00e9 123 and a text longer than one block");
        EXPECT_EQ(P<IString>(lower->toLower()).get(), lower.get());
        const String upper(lower->toUpper());
        EXPECT_NE(upper.get(), lower.get());
        EXPECT_EQ(codePoints(upper), U"ABC \u00c9 123 AND A TEXT LONGER THAN ONE BLOCK");
        EXPECT_EQ(upper->getEncodingTag(), lower->getEncodingTag());
        const String sharp = make(f, U"\u00df");
        EXPECT_EQ(P<IString>(sharp->toUpper()).get(), sharp.get());
    }
    EXPECT_EQ(codePoints(String(u"\u0130")->toLower()), U"i");
    // Mappings that change the UTF-8 length: the dotless i shrinks, the Kelvin sign too.
    EXPECT_EQ(codePoints(toUTF8(String(u"x\u0131\u212a"))->toUpper()), U"XI\u212a");
    EXPECT_EQ(codePoints(toUTF8(String(u"x\u0131\u212a"))->toLower()), U"x\u0131k");
}

TEST(StringCase, WidensWhereTheEncodingCannotStoreTheMappedCharacter) {
    const uint32_t utf8 = makeEncodingTag("UTF8");
    // The micro sign's capital is Greek Mu, which neither the code page nor Latin-1 holds.
    const String cp(toCodePage(String(u"\u00b5m"))->toUpper());
    EXPECT_TRUE(cp->isEncoding(utf8));
    EXPECT_EQ(codePoints(cp), U"\u039cM");
    const String latin1(toLatin1(String(u"\u00ff!"))->toUpper());
    EXPECT_TRUE(latin1->isEncoding(utf8));
    EXPECT_EQ(codePoints(latin1), U"\u0178!");
}

TEST(StringCase, BytesThatDoNotDecodeAreLeftOut) {
    const String text = fromUTF8("abc\xFF" "def0123456789abcdef\xC3", 24);
    const String upper(text->toUpper());
    EXPECT_EQ(codePoints(upper), U"ABCDEF0123456789ABCDEF");
    EXPECT_EQ(upper->getByteLength(), 22);
    for (size_t bad : {8, 1}) {
        std::u16string units = u"0bcdefgh-abcdefgh";
        units[bad] = 0xDC00;
        const String wide(fromWChar(units.c_str(), 17)->toUpper());
        EXPECT_EQ(wide->getLength(), 16);
        EXPECT_EQ(codePoints(wide), bad == 8 ? U"0BCDEFGHABCDEFGH" : U"0CDEFGH-ABCDEFGH");
    }
}
