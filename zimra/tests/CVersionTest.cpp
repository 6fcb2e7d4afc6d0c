// Four-part versions: reading dotted text strictly, the default on failure, and printing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ValueTestText.h"
#include "zimra/CParseError.h"
#include "zimra/CVersion.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

TEST(CVersion, ReadsDottedTextAndPrintsItBack) {
    const struct {
        const char* text;
        std::optional<std::string> printed;
    } cases[] = {
        {"10.0.19041.1", "10.0.19041.1"},
        {"1.-2", "1.-2.0.0"},
        {"+3", "3.0.0.0"},
        {"2.5", "2.5.0.0"},
        {"2.5.", "2.5.0.0"},
        {"", "0.0.0.0"},
        {"2147483647.-2147483648", "2147483647.-2147483648.0.0"},
        {"ver1.2", {}},
        {"1..2", {}},
        {".1", {}},
        {"1.2a", {}},
        {"1. 2", {}},
        {"-", {}},
        {"1.2.3.4.5", {}},
        {"2147483648", {}},
        {"99999999999.1", {}},
    };
    const CVersion fallback(9, 8, 7, 6);
    for (const auto& c : cases) {
        if (c.printed) {
            EXPECT_EQ(utf8(CVersion::parse(str(c.text)).toString()), *c.printed) << c.text;
        } else {
            try {
                CVersion::parse(str(c.text));
                ADD_FAILURE() << "accepted '" << c.text << "'";
            } catch (const CParseError& error) {
                EXPECT_EQ(utf8(error.getMessage()), "Error parsing integer.");
            }
        }
        EXPECT_EQ(utf8(CVersion::parseOr(str(c.text), fallback).toString()), c.printed.value_or("9.8.7.6"))
            << c.text;
    }
    const CVersion v = CVersion::parse(str("4.3.2.1"));
    EXPECT_EQ(v.getMajor(), 4);
    EXPECT_EQ(v.getMinor(), 3);
    EXPECT_EQ(v.getBuild(), 2);
    EXPECT_EQ(v.getRevision(), 1);
    EXPECT_EQ(utf8(CVersion().toString()), "0.0.0.0");
}
