// New UUIDs judged by Python's uuid module, and UTF-8 byte offsets turned into UTF-16 positions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ValueTestText.h"
#include "testsupport/RunTool.h"
#include "zimra/CUUIDText.h"
#include "zimra/Utf8Offset.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

TEST(CUUIDText, GivesDistinctRandomVersionFourUuids) {
    KILN_REQUIRE_TOOL("python3");
    std::set<std::string> seen;
    std::string all;
    for (int i = 0; i < 20; ++i) {
        const CUUIDText id = createUUID();
        const std::string text = id.c_str();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(utf8(String(id)), text);
        EXPECT_TRUE(seen.insert(text).second);
        all += text + "\n";
    }
    const auto result = kiln::test::runTool(
        {"python3", "-c",
         "import sys, uuid\n"
         "for line in sys.stdin.read().split():\n"
         "    u = uuid.UUID(line)\n"
         "    assert str(u) == line and u.version == 4 and u.variant == uuid.RFC_4122, line\n"},
        all);
    EXPECT_TRUE(result.ok()) << result.err;
}

TEST(Utf8Offset, CountsCodeUnitsUpToAByteOffset) {
    const String text = str("a\xc3\xa9\xf0\x9f\x98\x80z");  // a, e acute, a face beyond U+FFFF, z
    const struct {
        int32_t offset;
        int32_t index;
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, -1}, {6, -1}, {7, 4}, {8, 5}, {9, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8OffsetToIndex(text, c.offset), c.index) << c.offset;
    EXPECT_EQ(utf8OffsetToIndex(str(""), 0), 0);
    EXPECT_EQ(utf8OffsetToIndex(str(""), 1), -1);
}
