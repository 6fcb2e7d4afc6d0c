// Base64 in one call: encoding judged by coreutils, decoding back, and refusal of damaged text.
#include <gtest/gtest.h>

#include <string>

#include "ValueTestText.h"
#include "testsupport/RunTool.h"
#include "zimra/Base64.h"
#include "zimra/CMemoryManager.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"

using namespace zimra;
using valuetest::utf8;

namespace {

std::string decoded(const std::string& text) {
    P<IMemoryBlock> block = base64Decode(text.data(), static_cast<int32_t>(text.size()));
    return std::string(reinterpret_cast<const char*>(block->getData()), static_cast<size_t>(block->getSize()));
}

std::string encoded(const std::string& bytes) {
    return utf8(base64Encode(bytes.data(), static_cast<int32_t>(bytes.size())));
}

}  // namespace

TEST(Base64, EncodesLikeCoreutilsAndDecodesBack) {
    KILN_REQUIRE_TOOL("base64");
    EXPECT_EQ(encoded(""), "");
    EXPECT_EQ(encoded("abc"), "YWJj");
    EXPECT_EQ(encoded("ab"), "YWI=");
    EXPECT_EQ(encoded("a"), "YQ==");
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>((i * 37 + i / 7) & 255);
    for (size_t length : {size_t(1), size_t(2), size_t(3), size_t(998), size_t(1000)}) {
        const std::string part = bytes.substr(0, length);
        const auto tool = kiln::test::runTool({"base64", "-w0"}, part);
        ASSERT_TRUE(tool.ok());
        EXPECT_EQ(encoded(part), tool.out);
        EXPECT_EQ(decoded(tool.out), part);
    }
}

TEST(Base64, ReadsBlanksAndMissingPaddingButRefusesDamagedText) {
    EXPECT_EQ(decoded("YWI="), "ab");
    EXPECT_EQ(decoded(""), "");
    EXPECT_EQ(decoded("YWJjZA"), "abcd");
    EXPECT_EQ(decoded("YWJjZGU"), "abcde");
    EXPECT_EQ(decoded("YW\r\nJj ZA==\n"), "abcd");
    P<CMemoryManager> pool = create<CMemoryManager>();
    P<IMemoryBlock> pooled = base64Decode("YWJjZA==", 8, pool.get());
    ASSERT_EQ(pooled->getSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pooled->getData()), 4), "abcd");
    for (const char* bad : {"YW*j", "YQ==YQ==", "YWJjZ", "Y===", "=", "YQ=", "YWJj=", "\xc3\xa9YWJj"}) {
        try {
            decoded(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const CParseError& error) {
            EXPECT_EQ(utf8(error.getMessage()), "Error parsing Base64 data.");
        }
    }
}
