// Number, size and time texts, and text conversion, cleaning and escaping of the application services.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>

#include "FakeApp.h"
#include "klndsk/TextConversion.h"
#include "klndsk/TextFormatting.h"

using namespace klndsk;

namespace {

std::string u8(const std::u16string& text) { return WideToUtf8(text); }

TEST(TextFormatting, DataSizesSwitchUnitsAtPowersOf1024) {
    const struct {
        int64_t bytes;
        int32_t precision;
        const char* text;
    } cases[] = {
        {0, 1, "0 bytes"},
        {1023, 1, "1023 bytes"},
        {-5, 1, "-5 bytes"},
        {1024, 1, "  1.0 KB"},
        {1536, 1, "  1.5 KB"},
        {1536, 2, " 1.50 KB"},
        {(1 << 20) - 1, 1, "1024.0 KB"},
        {1 << 20, 1, "  1.0 MB"},
        {int64_t{1} << 30, 1, "  1.0 GB"},
        {int64_t{1} << 40, 1, "  1.0 TB"},
        {int64_t{3} << 40, 2, " 3.00 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(FormatDataSize(c.bytes, c.precision)), c.text) << c.bytes;
}

TEST(TextFormatting, ScaledValuesUseTheUsersNumberFormatWithoutBlank) {
    test::FakeApp app;
    EXPECT_EQ(u8(FormatScaledValue(949, -1, 1024)), "949,0Bytes");
    EXPECT_EQ(u8(FormatScaledValue(950, -1, 1024)), "0,9KB");
    EXPECT_EQ(u8(FormatScaledValue(5ull << 40, -1, 1024)), "5,0TB");
    EXPECT_EQ(u8(FormatScaledValue(5ull << 50, -1, 1024)), "5120,0TB");
    EXPECT_EQ(u8(FormatScaledValue(3 << 20, 2, 1024)), "3,0MB");
    EXPECT_EQ(u8(FormatScaledValue(1000, 9, 1000)), "0,0TB");
    EXPECT_EQ(u8(GetSizeUnitName(5)), "");
    EXPECT_EQ(u8(FormatNumber64(1234567)), "1.234.567");
}

TEST(TextFormatting, NumbersInTheCLocaleWhateverTheUsersLocale) {
    // A locale with a decimal comma, when the machine has one, must not reach the technical texts.
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(u8(FormatDoubleC(2.5)), "2.5");
    EXPECT_EQ(u8(FormatOneDecimal(3.14159)), " 3.1");
    EXPECT_EQ(u8(FormatDoubleCWith(1.0 / 3, "%.3f")), "0.333");
    setlocale(LC_NUMERIC, previous.c_str());
    // A format that would read something other than one double gives nothing.
    EXPECT_EQ(u8(FormatDoubleCWith(1.0, "%s")), "");
    EXPECT_EQ(u8(FormatDoubleCWith(1.0, "%f %f")), "");
    EXPECT_EQ(u8(FormatDoubleCWith(1.0, "%n")), "");
    EXPECT_EQ(u8(FormatDoubleCWith(1.0, "100%% %.0f")), "100% 1");
    EXPECT_EQ(u8(FormatSpeedFactor(4)), "4x");
    EXPECT_EQ(u8(FormatSpeedFactor(9.99)), "10x");
    EXPECT_EQ(u8(FormatSpeedFactor(16)), "16x");
    EXPECT_EQ(u8(IntToString(-42)), "-42");
    EXPECT_EQ(u8(BoolToString(true)) + u8(BoolToString(false)), "truefalse");
}

TEST(TextFormatting, DurationsRoundUpToWholeSeconds) {
    EXPECT_EQ(u8(FormatMinutesSeconds(59.2)), "01:00");
    EXPECT_EQ(u8(FormatMinutesSeconds(3600)), "60:00");
    EXPECT_EQ(u8(FormatMinutesSeconds(61)), "01:01");
    EXPECT_EQ(u8(FormatMinutesSeconds(-1)), "");
}

TEST(TextFormatting, CountsAndTimeConversions) {
    EXPECT_EQ(UpdateIntervalForCount(100), 10);
    EXPECT_EQ(UpdateIntervalForCount(101), 100);
    EXPECT_EQ(UpdateIntervalForCount(500), 200);
    EXPECT_EQ(UpdateIntervalForCount(501), 300);
    EXPECT_EQ(CountMediaNeeded(2097152, 100), 0);
    EXPECT_EQ(CountMediaNeeded(10 << 20, 0), 0);
    const int64_t usable = (10 << 20) - 2097152;
    EXPECT_EQ(CountMediaNeeded(10 << 20, usable), 1);
    EXPECT_EQ(CountMediaNeeded(10 << 20, usable + 1), 2);

    const int64_t fileTime1900 = 94354848000000000LL;
    EXPECT_EQ(FileTimeToNs1900(fileTime1900 - 1), 0);
    EXPECT_EQ(Ns1900ToFileTime(0), fileTime1900);
    EXPECT_EQ(FileTimeToNs1900(fileTime1900 + 12345), 1234500);
    EXPECT_EQ(Ns1900ToFileTime(FileTimeToNs1900(fileTime1900 + 777)), fileTime1900 + 777);
    EXPECT_EQ(FileTimeToNs1900(INT64_MAX), 92233720368547758LL * 100);
}

TEST(TextFormatting, TimestampsAndGuidsHaveTheirForms) {
    const std::string stamp = FormatUtcTimestamp();
    ASSERT_EQ(stamp.size(), 19u) << stamp;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[13], ':');
    const std::string guid = u8(NewGuidString());
    ASSERT_EQ(guid.size(), 36u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef-"), std::string::npos) << guid;
    EXPECT_NE(guid, u8(NewGuidString()));
}

TEST(TextConversion, CleansNamesAndXmlTexts) {
    EXPECT_EQ(u8(RemoveInvalidFileNameChars(u"a:b;c?.txt")), "abc.txt");
    EXPECT_EQ(u8(RemoveInvalidFileNameChars(u"tab\there<>|\"*/\\")), "tabhere");

    const struct {
        std::string in;
        std::string withMark;
        std::string removed;
    } cases[] = {
        {"ok \xC3\xA4", "ok \xC3\xA4", "ok \xC3\xA4"},
        {"a\xFF" "b", "a?b", "ab"},
        {"form\x0C" "feed", "form?feed", "formfeed"},
        {"\xEF\xBF\xBD \xF4\x8F\xBF\xBF", "\xEF\xBF\xBD \xF4\x8F\xBF\xBF", "\xEF\xBF\xBD \xF4\x8F\xBF\xBF"},
        {"\xEF\xBF\xBE", "?", ""},
        {"\xE2\x82", "??", ""},
        {"\xC0\xAF", "??", ""},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r", "tab\tlf\ncr\r"},
    };
    for (const auto& c : cases) {
        bool changed = true;
        EXPECT_EQ(SanitizeUtf8ForXml(c.in, &changed, '?'), c.withMark) << c.in;
        EXPECT_EQ(changed, c.in != c.withMark) << c.in;
        EXPECT_EQ(SanitizeUtf8ForXml(c.in, &changed, 0), c.removed) << c.in;
    }
}

// Reads the escaped form back: the form is reversible when this gives the original for every text.
std::u16string unescape(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        const bool wide = text[i + 1] == u'u';
        const size_t digits = wide ? 4 : 2;
        const std::string hex(text.begin() + static_cast<long>(i + 1 + (wide ? 1 : 0)),
                              text.begin() + static_cast<long>(i + 1 + (wide ? 1 : 0) + digits));
        out += static_cast<char16_t>(std::stoi(hex, nullptr, 16));
        i += digits + (wide ? 1 : 0);
    }
    return out;
}

TEST(TextConversion, UriEscapingIsPureAsciiAndReversible) {
    EXPECT_EQ(u8(EscapeUriText(u"/home/a b.txt")), "/home/a b.txt");
    EXPECT_EQ(u8(EscapeUriText(u"\u00E4")), "%E4");
    EXPECT_EQ(u8(EscapeUriText(u"\u20AC")), "%u20AC");
    EXPECT_EQ(u8(EscapeUriText(u"100%")), "100%25");
    EXPECT_EQ(u8(EscapeUriText(u"C:\\dir")), "C:%5Cdir");
    // Before, "%20AC" read back as a blank and "AC": the fixed widths tell the two apart.
    const std::u16string texts[] = {u"\u20AC", u" AC", u"\u00E4\u20AC%u1234", u"\U0001F3B5 <x>\t\n", u"plain"};
    for (const std::u16string& text : texts) {
        const std::u16string escaped = EscapeUriText(text);
        for (const char16_t c : escaped)
            EXPECT_LT(c, 0x80);
        EXPECT_EQ(unescape(escaped), text) << u8(escaped);
    }
    EXPECT_NE(EscapeUriText(u"\u20AC"), EscapeUriText(u" AC"));
}

TEST(TextConversion, ConversionsJoinsAndSurrogates) {
    EXPECT_EQ(Utf8ToWide("\xC3\xA4\xF0\x9F\x8E\xB5"), std::u16string(u"\u00E4\U0001F3B5"));
    EXPECT_EQ(WideToUtf8(u"\u00E4\U0001F3B5"), "\xC3\xA4\xF0\x9F\x8E\xB5");
    EXPECT_EQ(CStringFromString(StringFromCString(u"x\u20ACy")), std::u16string(u"x\u20ACy"));
    EXPECT_EQ(u8(JoinWithComma(u"", u"b")), "b");
    EXPECT_EQ(u8(JoinWithComma(u"a", u"")), "a");
    EXPECT_EQ(u8(JoinWithComma(u"a", u"b")), "a, b");
    const std::u16string pair = u"\U0001F3B5";
    EXPECT_EQ(RemoveUnpairedSurrogates(u"a" + pair + u"b"), u"a" + pair + u"b");
    EXPECT_EQ(RemoveUnpairedSurrogates(std::u16string(u"ab") + char16_t(0xD83C)), std::u16string(u"ab"));
    EXPECT_EQ(RemoveUnpairedSurrogates(std::u16string(1, char16_t(0xDF35)) + u"c"), std::u16string(u"c"));
}

TEST(TextConversion, LocaleComparisonOrdersAndIgnoresCaseOnRequest) {
    EXPECT_EQ(CompareStringsLocale(u"apple", u"banana", true), -1);
    EXPECT_EQ(CompareStringsLocale(u"banana", u"apple", true), 1);
    EXPECT_EQ(CompareStringsLocale(u"Apple", u"apple", false), 0);
    EXPECT_NE(CompareStringsLocale(u"Apple", u"apple", true), 0);
}

}  // namespace
