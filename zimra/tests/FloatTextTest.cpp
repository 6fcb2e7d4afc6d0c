// Doubles to and from text: the shortest exact form, strict reading, digits and rounding.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <limits>
#include <optional>

#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "zimra/CParseError.h"
#include "zimra/FloatText.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

TEST(FloatText, WritesTheShortestTextThatReadsBackExactly) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {100, "100"},
        {1234567, "1234567"},
        {3.14159265, "3.14159265"},
        {100000000.0, "1e+08"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e308, "1e+308"},
        {5e-324, "5e-324"},
        {-0.0, "-0"},
        {-2.5, "-2.5"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(fromDouble(c.value)), c.text) << c.text;
}

TEST(FloatText, EveryFiniteDoubleReadsBackBitForBit) {
    const double values[] = {0.1,     1.0 / 3.0, 2.0,    -0.0,   1e308, 5e-324,
                             2.2250738585072014e-308, 1.7976931348623157e308,
                             123456789012345680.0,    9007199254740993.0, 1e-7, 4.35};
    for (double value : values) {
        const double back = parseDouble(fromDouble(value));
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(value)) << utf8(fromDouble(value));
    }
}

TEST(FloatText, ReadsOnlyTextThatIsOneWholeNumber) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},   {"-2", -2},       {"+3", 3},     {"1e3", 1000},  {".5", 0.5},
        {"5.", 5},      {"1e", 1},        {"2E-2", 0.02}, {"1d2", 100},   {"1D+2", 100},
        {"1e999", std::numeric_limits<double>::infinity()},   {"1e-999", 0.0},
        {" 1", {}},     {"1 ", {}},       {"\t1", {}},   {"abc", {}},    {"", {}},
        {"-", {}},      {".", {}},        {"1.5x", {}},  {"1,5", {}},    {"0x10", {}},
        {"inf", {}},    {"nan", {}},      {"1e5e5", {}}, {"--1", {}},
    };
    for (const auto& c : cases) {
        if (c.value) {
            EXPECT_EQ(parseDouble(str(c.text)), *c.value) << c.text;
        } else {
            try {
                parseDouble(str(c.text));
                ADD_FAILURE() << "accepted '" << c.text << "'";
            } catch (const CParseError& error) {
                EXPECT_EQ(utf8(error.getMessage()), "Error parsing floating point value.");
            }
        }
        EXPECT_EQ(parseDouble(str(c.text), -7.0), c.value.value_or(-7.0)) << c.text;
    }
    EXPECT_EQ(parseDouble(String(), 4.0), 4.0);
}

TEST(FloatText, TellsDigitOnlyTextsAndRoundsHalvesUp) {
    EXPECT_TRUE(isAllDigits(str("007")));
    EXPECT_FALSE(isAllDigits(str("")));
    EXPECT_FALSE(isAllDigits(str("12a")));
    EXPECT_FALSE(isAllDigits(str("-1")));
    EXPECT_FALSE(isAllDigits(str("\xd9\xa3")));  // an Arabic-Indic digit is not a decimal digit here

    EXPECT_EQ(roundHalfUp(2.5), 3.0);
    EXPECT_EQ(roundHalfUp(-2.5), -2.0);
    EXPECT_EQ(roundHalfUp(2.4), 2.0);
}

// A number locale with the comma as its decimal point, compiled by localedef from a few lines into a
// private folder; skipped where localedef cannot build it.
TEST(FloatText, ACommaLocaleChangesNeitherWritingNorReadingThePoint) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "floattext-locales";
    std::filesystem::create_directories(folder);
    kiln::test::writeText(folder / "comma.src",
                          "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                          "grouping 3;3\nEND LC_NUMERIC\n");
    const auto built = kiln::test::runTool(
        {"localedef", "-c", "-i", (folder / "comma.src").string(), (folder / "comma").string()});
    setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "comma")) {
        unsetenv("LOCPATH");
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "localedef could not build the locale: " << built.err;
    }
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_EQ(utf8(fromDouble(1.5)), "1.5");
    EXPECT_EQ(parseDouble(str("1.5")), 1.5);
    EXPECT_EQ(parseDouble(str("-1,5")), -1.5);
    EXPECT_EQ(parseDouble(str("2,5e1")), 25.0);
    EXPECT_THROW(parseDouble(str("1,5.0")), CParseError);
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
}
