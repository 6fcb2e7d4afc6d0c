// Hex text of byte buffers, both ways.
#include <gtest/gtest.h>

#include <string>

#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"
#include "zimra/HexText.h"

#include "StreamTestSupport.h"

using namespace zimra;
using namespace streamtest;

TEST(HexText, BytesBecomeLowerCaseDigitPairs) {
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F};
    EXPECT_EQ(utf8(bytesToHex(bytes, 3)), "00ab7f");
    const String none = bytesToHex(bytes, 0);
    EXPECT_FALSE(none->isNull());
    EXPECT_EQ(utf8(none), "");
}

TEST(HexText, DigitPairsBecomeBytes) {
    const struct {
        String text;
        int32_t offset;
        std::string bytes;  // the block's bytes from the offset on
    } cases[] = {
        {String("00AB7f"), 0, std::string("\x00\xAB\x7F", 3)},
        {String("abc"), 0, "\xAB"},
        {String(u"0aFf"), 0, "\x0A\xFF"},
        {String(""), 0, ""},
        {String("4142"), 4, "AB"},
    };
    for (const auto& c : cases) {
        P<CMemoryBlock> block = create<CMemoryBlock>(2, "zz");
        hexToBytes(c.text, *block, c.offset);
        EXPECT_EQ(block->getSize(), c.offset + static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(bytesOf(*block).substr(static_cast<size_t>(c.offset)), c.bytes) << utf8(c.text);
    }
}

TEST(HexText, BadDigitFailsAfterTheBytesBeforeIt) {
    P<CMemoryBlock> block = create<CMemoryBlock>();
    try {
        hexToBytes(String("0g"), *block, 0);
        FAIL() << "0g was read";
    } catch (const CParseError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error parsing hex data.");
    }
    EXPECT_EQ(block->getSize(), 1);

    EXPECT_THROW(hexToBytes(String("41 42"), *block, 0), CParseError);
    EXPECT_EQ(block->getData()[0], 'A');
    // A character outside ASCII counts as one character and is no digit.
    EXPECT_THROW(hexToBytes(String(u"4\U0001F600"), *block, 0), CParseError);
    EXPECT_THROW(hexToBytes(String("41"), *block, -1), CInvalidArgError);
    EXPECT_THROW(hexToBytes(String("4142"), *block, INT32_MAX), CInvalidArgError);
}
