// The message formatter: numbers checked against the C library's printf in the "C" locale, the formatter's
// own rules where they differ from printf, template and argument errors, and bounded field sizes.
#include <gtest/gtest.h>

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CStringFormat.h"
#include "zimra/StringConversion.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZIMRA_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIMRA_TEST_LSAN 1
#endif
#endif
#ifdef ZIMRA_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

using namespace zimra;

namespace {

std::string utf8(const String& text) {
    const String converted = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()),
                       static_cast<size_t>(converted->getByteLength()));
}

// One pushed argument.
struct Push {
    enum Type { kInt, kUInt, kDouble, kChar, kString } type;
    int64_t integer = 0;
    double real = 0;
    const char16_t* text = nullptr;

    static Push i(int64_t v) { return {kInt, v}; }
    static Push u(uint64_t v) { return {kUInt, static_cast<int64_t>(v)}; }
    static Push d(double v) { return {kDouble, 0, v}; }
    static Push c(int32_t v) { return {kChar, v}; }
    static Push s(const char16_t* v) { return {kString, 0, 0, v}; }

    void to(CStringFormat& format) const {
        switch (type) {
        case kInt: format.doInt(integer, true); break;
        case kUInt: format.doInt(integer, false); break;
        case kDouble: format.doDouble(real); break;
        case kChar: format.doChar(static_cast<int32_t>(integer)); break;
        case kString: format.doString(String(text)); break;
        }
    }
};

std::string format(const char* formatTemplate, const std::vector<Push>& pushes) {
    CStringFormat formatter{fromUTF8(formatTemplate)};
    for (const Push& push : pushes)
        push.to(formatter);
    return utf8(formatter.toString());
}

// What the C library prints for one value, in the "C" locale.
template <class T>
std::string printfInC(const char* spec, T value) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = uselocale(c);
    char out[1024];
    std::snprintf(out, sizeof out, spec, value);
    uselocale(previous);
    freelocale(c);
    return out;
}

}  // namespace

TEST(CStringFormat, PrintsNumbersAsTheCLibraryDoes) {
    // Integers: non-negative values, where the formatter's own rules and printf agree.
    const char* intSpecs[] = {"%d", "%5d", "%-5d|", "%05d", "%.3d", "%8.3d", "%-8.3d|", "%x", "%X", "%o",
                              "%#x", "%#X", "%#o", "%#08x", "%#10o", "%-#10x|", "%.0d", "%.12x"};
    const uint64_t intValues[] = {0, 1, 42, 255, 4096, 2147483648ull, 18446744073709551615ull};
    for (const char* spec : intSpecs) {
        for (uint64_t value : intValues) {
            if (value == 0 && std::string(spec).find('#') != std::string::npos)
                continue;  // printf drops the prefix of a zero; the formatter keeps it (below)
            // Pushed as unsigned, a d field prints unsigned decimal.
            std::string printfSpec = spec;
            const size_t letter = printfSpec.find_first_of("dxXo");
            if (printfSpec[letter] == 'd')
                printfSpec[letter] = 'u';
            printfSpec.insert(letter, "ll");
            EXPECT_EQ(format(spec, {Push::u(value)}), printfInC(printfSpec.c_str(), static_cast<unsigned long long>(value)))
                << spec << " with " << value;
        }
    }
    const int64_t signedValues[] = {0, 7, -7, 123456789, -9223372036854775807 - 1};
    for (int64_t value : signedValues)
        EXPECT_EQ(format("%d", {Push::i(value)}), printfInC("%lld", static_cast<long long>(value))) << value;

    // Floating point: the spec is handed to printf, so every flag must arrive there intact.
    const char* doubleSpecs[] = {"%f", "%.2f", "%10.3f", "%-10.1f|", "%+f", "% f", "%010.2f", "%#.0f", "%e",
                                 "%.3E", "%g", "%G", "%#g", "%.10g", "%12.4e", "%f"};
    const double doubleValues[] = {0.0, 2.5, -1234.5678, 1e-7, 6.02214076e23, 1.7976931348623157e308};
    for (const char* spec : doubleSpecs) {
        for (double value : doubleValues)
            EXPECT_EQ(format(spec, {Push::d(value)}), printfInC(spec, value)) << spec << " with " << value;
    }
}

TEST(CStringFormat, FollowsItsOwnRulesWherePrintfDiffers) {
    struct Case {
        const char* formatTemplate;
        std::vector<Push> pushes;
        const char* expected;
    };
    const Case cases[] = {
        {"plain text", {}, "plain text"},
        {"100%% sure %%%d", {Push::i(5)}, "100% sure %5"},
        {"[%*d]", {Push::i(5), Push::i(42)}, "[   42]"},
        {"[%*d]", {Push::i(-3), Push::i(42)}, "[42]"},
        {"[%.*s]", {Push::i(2), Push::s(u"abc")}, "[ab]"},
        {"%x", {Push::i(-1)}, "ffffffffffffffff"},
        {"%#x %#o", {Push::i(255), Push::i(8)}, "0xff 010"},
        {"%#x", {Push::i(0)}, "0x0"},
        {"%05d", {Push::i(42)}, "00042"},
        {"%05d", {Push::i(-42)}, "-00042"},  // the sign is not counted in the width
        {"%3d", {Push::i(-42)}, " -42"},
        {"%+d % d", {Push::i(3), Push::i(3)}, "+3  3"},
        {"%u", {Push::i(-5)}, "-5"},
        {"%d", {Push::u(18446744073709551615ull)}, "18446744073709551615"},
        {"[%.0d]", {Push::i(0)}, "[]"},
        {"%-5s|", {Push::s(u"ab")}, "ab   |"},
        {"%05s", {Push::s(u"ab")}, "000ab"},
        {"%10.3s", {Push::s(u"abcdef")}, "abc"},
        {"%3s", {Push::s(u"\u00E4\U0001F600")}, " \xC3\xA4\xF0\x9F\x98\x80"},
        {"%.2f", {Push::d(2.5)}, "2.50"},
        {"%.1f", {Push::i(3)}, "3.0"},
        {"%c%c", {Push::c(65), Push::i(66)}, "AB"},
        {"%3c|%-3c|", {Push::c('x'), Push::c('y')}, "  x|y  |"},
        {"%c", {Push::c(228)}, "\xC3\xA4"},
        {"%-3c|", {Push::c(0x20AC)}, "\xE2\x82\xAC  |"},
        {"%d", {Push::c(0x41)}, "65"},
        {"%lld %I64d %hd %ld %hhu %zu %jd %td %Lf", {Push::i(1), Push::i(2), Push::i(3), Push::i(4), Push::i(5),
         Push::i(6), Push::i(7), Push::i(8), Push::d(9)}, "1 2 3 4 5 6 7 8 9.000000"},
        {"%s and %S", {Push::s(u"x"), Push::s(u"y")}, "x and y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.formatTemplate, c.pushes), c.expected) << c.formatTemplate;
}

TEST(CStringFormat, KeepsAPointAsDecimalSeparatorInACommaLocale) {
    const std::string folder = kiln::test::makeTempDir("locales").string();
    if (!kiln::test::runTool({"localedef", "-i", "de_DE", "-f", "UTF-8", folder + "/de_DE.UTF-8"}).ok())
        GTEST_SKIP() << "no German locale can be built here";
    const char* saved = std::getenv("LOCPATH");
    const std::string savedPath = saved ? saved : "";
    setenv("LOCPATH", folder.c_str(), 1);
#ifdef ZIMRA_TEST_LSAN
    __lsan_disable();  // glibc keeps the search path of a locale from outside its archive for good
#endif
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
#ifdef ZIMRA_TEST_LSAN
    __lsan_enable();
#endif
    saved ? setenv("LOCPATH", savedPath.c_str(), 1) : unsetenv("LOCPATH");
    ASSERT_NE(german, locale_t(0));
    const locale_t previous = uselocale(german);
    char native[32];
    std::snprintf(native, sizeof native, "%.2f", 2.5);
    const std::string formatted = format("%.2f %g", {Push::d(2.5), Push::d(0.125)});
    uselocale(previous);
    freelocale(german);
    EXPECT_STREQ(native, "2,50");  // the locale is really in effect
    EXPECT_EQ(formatted, "2.50 0.125");
}

TEST(CStringFormat, RefusesBadTemplatesAndMismatchedArguments) {
    struct Case {
        const char* formatTemplate;
        std::vector<Push> pushes;
        const char* method;
        const char* argument;
    };
    const Case cases[] = {
        {"50%", {}, "CStringFormat::goToNextFormatField", "invalid format string in '50%'"},
        {"%I32d", {}, "CStringFormat::goToNextFormatField", "invalid format string in '%I32d'"},
        {"%n", {}, "CStringFormat::goToNextFormatField", "invalid format string in '%n'"},
        {"%-+0 #-d", {}, "CStringFormat::goToNextFormatField", "too many field flags specified in '%-+0 #-d'"},
        {"a %d %q", {Push::i(1)}, "CStringFormat::goToNextFormatField", "invalid format string in 'a %d %q'"},
        {"%d", {Push::d(1.5)}, "CStringFormat::doDouble",
         "argument does not match the field's format specification for '%d'"},
        {"%d", {Push::s(u"x")}, "CStringFormat::doString",
         "argument does not match the field's format specification for '%d'"},
        {"%s", {Push::i(1)}, "CStringFormat::doInt",
         "argument does not match the field's format specification for '%s'"},
        {"%f", {Push::c(65)}, "CStringFormat::doChar",
         "argument does not match the field's format specification for '%f'"},
        {"%d", {Push::i(1), Push::i(2)}, "CStringFormat::doInt",
         "argument does not match the field's format specification for '%d'"},
        {"%*d", {Push::d(1)}, "CStringFormat::doDouble", "expected integer value (field width) in '%*d'"},
        {"%.*s", {Push::s(u"x")}, "CStringFormat::doString", "expected integer value (field precision) in '%.*s'"},
        {"%99999999999999999999d", {}, "CStringFormat::goToNextFormatField",
         "field width too large in '%99999999999999999999d'"},
        {"%.4097f", {}, "CStringFormat::goToNextFormatField", "field precision too large in '%.4097f'"},
        {"%*s", {Push::i(2147483647)}, "CStringFormat::doInt", "field width too large in '%*s'"},
        {"%.*d", {Push::u(4097)}, "CStringFormat::doInt", "field precision too large in '%.*d'"},
    };
    for (const Case& c : cases) {
        try {
            format(c.formatTemplate, c.pushes);
            ADD_FAILURE() << "no error for " << c.formatTemplate;
        } catch (const CInvalidArgError& error) {
            EXPECT_EQ(utf8(error.getMethodName()), c.method) << c.formatTemplate;
            EXPECT_EQ(utf8(error.getArgumentName()), c.argument);
            EXPECT_EQ(utf8(error.getMessage()), std::string("An invalid argument was passed to method '") + c.method +
                                                    "' of 'unknown object': " + c.argument);
        }
    }
    // The largest accepted field still works.
    EXPECT_EQ(format("%4096d", {Push::i(1)}).size(), 4096u);
}

TEST(CStringFormat, RefusesToStringWhileAFieldWaits) {
    CStringFormat formatter{String("%s=%*d")};
    formatter.doString(String("n"));
    formatter.doInt(4);
    try {
        formatter.toString();
        ADD_FAILURE() << "no error";
    } catch (const CInvalidObjectStateError& error) {
        EXPECT_STREQ(error.what(),
                     "The object is in an invalid state (unknown object): CStringFormat: not all parameters have "
                     "been pushed in yet..");
    }
    formatter.doInt(7);
    EXPECT_EQ(utf8(formatter.toString()), "n=   7");
    EXPECT_EQ(utf8(formatter.toString()), "n=   7");
    EXPECT_EQ(utf8(CStringFormat(String("%d of %s")).pushInt(3).pushString(String(u"4")).toString()), "3 of 4");
}
