// Conversions between String and raw buffers, required storages and std strings; iconv is the
// verdict on valid text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "zimra/CharCodec.h"
#include "zimra/StringConversion.h"
#include "zimra/TNullString.h"

using namespace zimra;

namespace {

std::string bytesOf(const String& s) {
    return std::string(reinterpret_cast<const char*>(s->getData()),
                       static_cast<size_t>(s->getByteLength()));
}

std::string iconv(const std::string& from, const std::string& to, const std::string& input) {
    if (kiln::test::findTool("iconv").empty())
        ADD_FAILURE() << kiln::test::missingToolAdvice("iconv");
    auto result = kiln::test::runTool({"iconv", "-f", from, "-t", to}, input);
    EXPECT_TRUE(result.ok()) << from << " -> " << to << ": " << result.err;
    return result.out;
}

// Valid UTF-8 with long ASCII runs, runs shorter than a vector, and every sequence length, so that
// both the fast and the careful paths of the converters run and meet at odd boundaries.
std::string sampleUtf8() {
    std::string text;
    const char* pieces[] = {"plain ascii text that runs past sixteen bytes ", "ab",
                            "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "0123456789abcdef",
                            "\xD0\x96", "x", "\xE4\xB8\xAD\xE6\x96\x87", "\xF4\x8F\xBF\xBF"};
    for (int round = 0; round < 40; ++round) {
        for (size_t k = 0; k < std::size(pieces); ++k)
            text += pieces[(k * 7 + round) % std::size(pieces)];
    }
    return text;
}

std::string utf16Bytes(const std::u16string& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

}  // namespace

TEST(StringConversion, Utf8AndUtf16AgreeWithIconv) {
    const std::string utf8 = sampleUtf8();
    const std::string utf16 = iconv("UTF-8", "UTF-16LE", utf8);

    EXPECT_EQ(bytesOf(toWChar(fromUTF8(utf8.data(), static_cast<int32_t>(utf8.size())))), utf16);
    EXPECT_EQ(bytesOf(toUTF8(fromUTF16(utf16.data(), static_cast<int32_t>(utf16.size())))), utf8);
    EXPECT_EQ(bytesOf(toUTF16(fromUTF8(utf8.c_str()))), utf16);

    const std::u16string wide = toWideStdString(utf8);
    EXPECT_EQ(utf16Bytes(wide), utf16);
    EXPECT_EQ(toUtf8StdString(wide), utf8);

    int32_t length = -1;
    std::unique_ptr<char16_t[]> units(newUtf16Array(utf8.c_str(), -1, &length));
    EXPECT_EQ(length, static_cast<int32_t>(utf16.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(units.get()), static_cast<size_t>(length)),
              utf16);
    EXPECT_EQ(units[length / 2], 0);
    std::unique_ptr<char[]> bytes(newUtf8Array(units.get(), -1, &length));
    EXPECT_EQ(std::string(bytes.get()), utf8);
    EXPECT_EQ(length, static_cast<int32_t>(utf8.size()));

    // Character counts come out of the conversion as well.
    const String converted = toWChar(fromUTF8(utf8.c_str()));
    EXPECT_EQ(converted->getLength(), fromUTF8(utf8.c_str())->getLength());
    EXPECT_EQ(converted->getLength(), static_cast<int32_t>(iconv("UTF-8", "UTF-32LE", utf8).size() / 4));
}

TEST(StringConversion, SingleByteEncodingsAgreeWithIconv) {
    const std::string utf8 = "Stra\xC3\x9F" "e \xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D \xC3\xBF";
    const String text = fromUTF8(utf8.c_str());
    EXPECT_EQ(bytesOf(toCodePage(text)), iconv("UTF-8", "WINDOWS-1252", utf8));
    EXPECT_EQ(bytesOf(toUTF8(toCodePage(text))), utf8);
    const std::string latin1Part = "Stra\xC3\x9F" "e \xC3\xBF";
    EXPECT_EQ(bytesOf(toLatin1(fromUTF8(latin1Part.c_str()))),
              iconv("UTF-8", "ISO-8859-1", latin1Part));
    EXPECT_EQ(bytesOf(toUTF32(text)), iconv("UTF-8", "UTF-32LE", utf8));
}

TEST(StringConversion, InvalidInputIsSkippedCharacterByCharacter) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {"stray continuation", "a\x80" "b", u"ab"},
        {"overlong slash", "a\xC0\xAF" "b", u"ab"},
        {"overlong NUL", "a\xE0\x80\x80" "b", u"ab"},
        {"encoded surrogate", "a\xED\xA0\x80" "b", u"ab"},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", u"ab"},
        {"cut off at the end", "ab\xE2\x82", u"ab"},
        {"missing continuation", "\xE2\x28\xA1", u"("},
        {"invalid inside an ASCII run", "0123456789abcdef\xFF" "0123456789abcdef",
         u"0123456789abcdef0123456789abcdef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWideStdString(c.utf8), c.expected) << c.what;
        const String wide = toWChar(fromUTF8(c.utf8.data(), static_cast<int32_t>(c.utf8.size())));
        EXPECT_EQ(bytesOf(wide), utf16Bytes(c.expected)) << c.what;
        EXPECT_EQ(wide->getLength(), static_cast<int32_t>(c.expected.size())) << c.what;
    }

    const char16_t lone[] = {0xD800, 'A', 0xDC00, 0xD83D, 0xDE00, 0};
    std::unique_ptr<char[]> utf8(newUtf8Array(lone));
    EXPECT_STREQ(utf8.get(), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(toUtf8StdString(lone), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(bytesOf(toUTF8(fromWChar(lone))), "A\xF0\x9F\x98\x80");

    int32_t length = -1;
    std::unique_ptr<char16_t[]> units(newUtf16Array("\xE0\xA4\x85", -1, &length));
    EXPECT_EQ(units[0], 0x0905);
    EXPECT_EQ(units[1], 0);
    EXPECT_EQ(length, 2);
}

TEST(StringConversion, TargetEncodingAlreadyMetCostsNothing) {
    static const char16_t literal[] = u"wide";
    const String wide(literal);
    const String same = toWChar(wide);
    EXPECT_EQ(same.get(), wide.get());
    EXPECT_EQ(same->getData(), reinterpret_cast<const uint8_t*>(literal));
    EXPECT_EQ(toUTF16(wide).get(), wide.get());

    // A wrapped buffer is not terminated: the terminated forms copy it, the Encoded ones do not.
    const char16_t buffer[] = {'a', 'b', 'c', 'd'};
    const String wrapped = wrapWChar(buffer, 3);
    EXPECT_FALSE(wrapped->isNullTerminated());
    EXPECT_EQ(wrapped->getLength(), 3);
    EXPECT_EQ(toWCharEncoded(wrapped).get(), wrapped.get());
    const String terminated = toWChar(wrapped);
    EXPECT_NE(terminated.get(), wrapped.get());
    EXPECT_TRUE(terminated->isNullTerminated());
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(terminated->getData())), u"abc");
    EXPECT_THROW(wrapWChar(buffer, -1), std::exception);

    const String utf8 = fromUTF8("text");
    EXPECT_EQ(toUTF8(utf8).get(), utf8.get());
    EXPECT_EQ(toUTF8Encoded(utf8).get(), utf8.get());
    const String utf32 = toUTF32(utf8);
    EXPECT_EQ(toUTF32(utf32).get(), utf32.get());
    EXPECT_EQ(toLatin1(toLatin1(utf8))->getByteLength(), 4);
}

TEST(StringConversion, NullStringsMapToTheTargetsNullStrings) {
    const String null;
    EXPECT_EQ(toUTF8(null).get(), null.get());
    EXPECT_EQ(toWChar(null).get(), getNullWCharString().get());
    EXPECT_EQ(toCodePage(null).get(), getNullCodePageString().get());
    EXPECT_EQ(toLatin1Encoded(null).get(), getNullLatin1String().get());
    EXPECT_EQ(toUTF16(null).get(), getNullUTF16String().get());
    EXPECT_EQ(toUTF32(null).get(), getNullUTF32String().get());
    const uint8_t* nullWide = toWChar(null)->getData();
    ASSERT_NE(nullWide, nullptr);
    EXPECT_EQ(nullWide[0] | nullWide[1], 0);

    EXPECT_EQ(fromWChar(nullptr, 5).get(), getNullWCharString().get());
    EXPECT_EQ(fromUTF8(nullptr, 5).get(), getNullUTF8String().get());
    EXPECT_EQ(fromCodePage(nullptr).get(), getNullCodePageString().get());
    EXPECT_EQ(fromLatin1(nullptr).get(), getNullLatin1String().get());
    EXPECT_EQ(fromUTF16(nullptr).get(), getNullUTF16String().get());
    EXPECT_EQ(fromUTF32(nullptr).get(), getNullUTF32String().get());

    // The wide copies are strings of their own, never the null one.
    const String fromNothing = wideFromUTF8(nullptr, 0);
    EXPECT_FALSE(fromNothing->isNull());
    EXPECT_TRUE(fromNothing->isEmpty());
}

TEST(StringConversion, LengthsAndTerminatorsOfRawData) {
    const char16_t units[] = u"abcdef";
    const String three = fromWChar(units, 3);
    EXPECT_EQ(three->getByteLength(), 6);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(three->getData())), u"abc");

    // The wide copies end at the text's first zero character.
    const char withZero[] = {'a', 'b', 0, 'c'};
    const String wide = wideFromUTF8(withZero, 4);
    EXPECT_EQ(wide->getLength(), 2);
    EXPECT_TRUE(wide->isNullTerminated());
    const char16_t wideWithZero[] = {'x', 0, 'y'};
    EXPECT_EQ(wideFromUTF16(wideWithZero, 6)->getLength(), 1);

    EXPECT_EQ(bytesOf(toLatin1(fromWChar(u"\u20AC"))), "?");
    EXPECT_EQ(toLatin1(fromWChar(u"\u20AC"))->getLength(), 1);
    EXPECT_EQ(bytesOf(toCodePage(fromWChar(u"a\U0001F600b"))), "ab");

    char* owned = new char[6];
    std::memcpy(owned, "owned", 6);
    const String adopted = adoptUTF8(owned);
    EXPECT_EQ(adopted->getData(), reinterpret_cast<const uint8_t*>(owned));
    EXPECT_EQ(adopted->getLength(), 5);
    char16_t* ownedWide = new char16_t[3]{u'h', u'i', 0};
    EXPECT_EQ(adoptWChar(ownedWide)->getLength(), 2);
    char* ownedNarrow = new char[2]{'\x80', 0};
    const String euro = adoptCodePage(ownedNarrow);
    EXPECT_EQ(bytesOf(toUTF8(euro)), "\xE2\x82\xAC");
}

TEST(StringConversion, FormatsInTheCLocaleAndTruncatesSafely) {
    // A locale with a decimal comma where the machine has one; the result must not change.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    char out[16];
    EXPECT_EQ(formatInCLocale(out, sizeof out, "%.1f", 2.5), 3);
    EXPECT_STREQ(out, "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());

    char small[4];
    EXPECT_EQ(formatInCLocale(small, sizeof small, "%d", 123456), -1);
    EXPECT_STREQ(small, "123");
    EXPECT_EQ(formatInCLocale(small, sizeof small, "%s", "abc"), 3);
    EXPECT_EQ(formatInCLocale(small, 0, "%s", "abc"), -1);
}
