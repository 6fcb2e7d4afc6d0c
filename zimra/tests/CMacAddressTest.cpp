// MAC addresses: the accepted text shapes, rejection of everything else, and the printed form.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ValueTestText.h"
#include "zimra/CException.h"
#include "zimra/CMacAddress.h"
#include "zimra/Create.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

TEST(CMacAddress, ReadsSeparatedAndPlainPairsAndRejectsTheRest) {
    const struct {
        const char* text;
        std::optional<std::string> printed;
    } cases[] = {
        {"00:1a:2b:3c:4d:5e", "00-1A-2B-3C-4D-5E"},
        {"00-1A-2B-3C-4D-5E", "00-1A-2B-3C-4D-5E"},
        {"001A2B3C4D5E", "00-1A-2B-3C-4D-5E"},
        {"ffFFffFFffFF", "FF-FF-FF-FF-FF-FF"},
        {"00-1A:2B-3C-4D-5E", {}},  // '-' wins, leaving a five-character token
        {"00-1A-2B-3C-4D-5", {}},
        {"", {}},
        {"001A2B3C4D5G", {}},
        {"00 1A 2B 3C 4D 5E", {}},
        {"0-01A-2B-3C-4D-5E", {}},
        {"00--1A-2B-3C-4D-5", {}},
    };
    for (const auto& c : cases) {
        if (c.printed) {
            EXPECT_EQ(utf8(create<CMacAddress>(str(c.text))->toString()), *c.printed) << c.text;
            continue;
        }
        try {
            CMacAddress address{str(c.text)};
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const CException& error) {
            EXPECT_EQ(utf8(error.getMessage()), std::string("Could not parse mac address '") + c.text + "'");
            EXPECT_EQ(utf8(error.getDescription()), "");
        }
    }
    const uint8_t bytes[6] = {0x00, 0x0a, 0xff, 0x10, 0x01, 0xab};
    EXPECT_EQ(utf8(CMacAddress(bytes).toString()), "00-0A-FF-10-01-AB");
}
