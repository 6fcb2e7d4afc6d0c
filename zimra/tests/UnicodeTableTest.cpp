// The Unicode character table: its run-length unpacking, its loader's checks and its contents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "zimra/CUnicodeTable.h"

using namespace zimra;

namespace {

struct Unpacked {
    std::unique_ptr<uint8_t[]> data;
    explicit operator bool() const { return data != nullptr; }
};

Unpacked unpack(const std::vector<uint8_t>& packed, int32_t width, int32_t outLength) {
    return {std::unique_ptr<uint8_t[]>(unpackRunLength(
        packed.data(), static_cast<int32_t>(packed.size()), width, outLength))};
}

}  // namespace

TEST(CUnicodeTable, UnpacksEachRunForm) {
    struct Case {
        std::vector<uint8_t> packed;
        int32_t outLength;
        uint8_t value;
    } cases[] = {
        {{0x05}, 1, 5},                // a value below 0x80 is its own control byte
        {{0xC3, 0x07}, 4, 7},          // short run: (0x03) + 1
        {{0xC0, 0x90}, 1, 0x90},       // a single value of 0x80 or more needs a control byte
        {{0x81, 0x02, 0x09}, 323, 9},  // long run: (0x0102) + 65
        {{0xBF, 0xFF, 0x01}, 16448, 1},
    };
    for (const auto& c : cases) {
        Unpacked out = unpack(c.packed, 1, c.outLength);
        ASSERT_TRUE(out) << c.outLength;
        for (int32_t i = 0; i < c.outLength; ++i)
            ASSERT_EQ(out.data[i], c.value) << i;
        EXPECT_EQ(out.data[c.outLength], 0);  // the spare byte
    }
}

TEST(CUnicodeTable, UnpacksSignedFifteenBitValues) {
    // 0x7FFF is -1 in 15 bits, 0x4000 is -16384, 0x3FFF is 16383; bit 15 is dropped.
    Unpacked out = unpack({0xC1, 0x7F, 0xFF, 0x40, 0x00, 0x3F, 0xFF, 0xC0, 0x80, 0x20}, 2, 10);
    ASSERT_TRUE(out);
    int16_t values[5];
    std::memcpy(values, out.data.get(), sizeof values);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], -1);
    EXPECT_EQ(values[2], -16384);
    EXPECT_EQ(values[3], 16383);
    EXPECT_EQ(values[4], 32);
}

TEST(CUnicodeTable, RefusesMalformedPackedData) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packed;
        int32_t width;
        int32_t outLength;
    } cases[] = {
        {"input ends before the output is full", {0xC3, 0x07}, 1, 5},
        {"input left after the output is full", {0xC3, 0x07, 0x01}, 1, 4},
        {"run passes the end of the output", {0xC7, 0x07}, 1, 4},
        {"two-byte count cut off", {0x81}, 1, 300},
        {"value cut off", {0xC3}, 1, 4},
        {"wide value cut off", {0xC1, 0x7F}, 2, 4},
        {"odd output for wide values", {0x01, 0x02}, 2, 3},
        {"negative output length", {}, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(unpack(c.packed, c.width, c.outLength)) << c.what;
    EXPECT_TRUE(unpack({}, 1, 0));
}

TEST(CUnicodeTable, LoaderLeavesTheTableEmptyOnBadData) {
    CUnicodeTable table;
    const uint8_t pages[] = {0x80, 0x3F, 0x41};  // one page of category 0x41
    const uint8_t deltas[] = {0xBF, 0xFF, 0x00, 0x20};  // one wrong-sized delta page
    const uint8_t index[] = {0x00};
    EXPECT_FALSE(table.loadUnicodeTable(128, index, 1, pages, 3, 1, index, 1, index, 1, index, 1,
                                        deltas, 4, 1));
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.getCategory(0x41), 0);
    EXPECT_EQ(table.getLowerDelta(0x41), 0);

    // A category index naming a page that does not exist is refused as well.
    const uint8_t goodDeltas[] = {0x81, 0xBF, 0x00, 0x20};  // 512 deltas of +32
    const uint8_t badIndex[] = {0x05};
    EXPECT_FALSE(table.loadUnicodeTable(128, badIndex, 1, pages, 3, 1, index, 1, index, 1, index,
                                        1, goodDeltas, 4, 1));
    EXPECT_EQ(table.count, 0);

    ASSERT_TRUE(table.loadUnicodeTable(128, index, 1, pages, 3, 1, index, 1, index, 1, index, 1,
                                       goodDeltas, 4, 1));
    EXPECT_EQ(table.getCategory(0x7F), 0x41);
    EXPECT_EQ(table.getLowerDelta(0x10), 32);
    EXPECT_EQ(table.getLowerDelta(128), 0);  // beyond the count
    table.freeUnicodeTable();
    EXPECT_EQ(table.count, 0);
}

TEST(CUnicodeTable, BuiltInTableHoldsUnicode4CaseMappings) {
    const CUnicodeTable& t = gUnicodeTable;
    ASSERT_EQ(t.count, 0x2FA1E);
    struct Case {
        uint32_t cp;
        int32_t lower, upper, title;
        uint8_t category;
    } cases[] = {
        {'A', 32, 0, 0, 0x11},         {'a', 0, -32, -32, 0x12},   {0x01C5, 1, -1, 0, 0x13},
        {0x00DF, 0, 0, 0, 0x12},       {0x10400, 40, 0, 0, 0x11},  {0x0130, -199, 0, 0, 0x11},
        {0x0131, 0, -232, -232, 0x12}, {0x2126, -7517, 0, 0, 0x11}, {'0', 0, 0, 0, 0x31},
        {' ', 0, 0, 0, 0x61},          {0x4E00, 0, 0, 0, 0x10},    {0xD800, 0, 0, 0, 0x73},
        {0xE000, 0, 0, 0, 0x74},       {0x2FA1D, 0, 0, 0, 0x10},
        // Assigned after Unicode 4.0, so unknown here: U+2C00 (Glagolitic), U+A640 (Cyrillic).
        {0x2C00, 0, 0, 0, 0x00},       {0xA640, 0, 0, 0, 0x00},
        // Georgian capitals existed in 4.0 but their small letters came in 4.1.
        {0x10A0, 0, 0, 0, 0x11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.getLowerDelta(c.cp), c.lower) << std::hex << c.cp;
        EXPECT_EQ(t.getUpperDelta(c.cp), c.upper) << std::hex << c.cp;
        EXPECT_EQ(t.getTitleDelta(c.cp), c.title) << std::hex << c.cp;
        EXPECT_EQ(t.getCategory(c.cp), c.category) << std::hex << c.cp;
    }
    for (uint32_t cp : {0x2FA1Eu, 0x10FFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(t.getLowerDelta(cp), 0);
        EXPECT_EQ(t.getUpperDelta(cp), 0);
        EXPECT_EQ(t.getTitleDelta(cp), 0);
        EXPECT_EQ(t.getCategory(cp), 0);
    }
}

// Python's own Unicode database is the independent verdict: every character the table knows has
// Python's category, and every one-to-one case mapping between two characters the table knows is
// the table's.
TEST(CUnicodeTable, AgreesWithPythonsUnicodeDatabase) {
    KILN_REQUIRE_TOOL("python3");
    const char* script = R"(
import sys, unicodedata
out = []
for cp in range(0x2FA1E):
    ch = chr(cp)
    cat = unicodedata.category(ch)
    maps = []
    for m in (ch.lower(), ch.upper(), ch.title()):
        maps.append(ord(m) if len(m) == 1 else -1)
    out.append('%x %s %d %d %d' % (cp, cat, maps[0], maps[1], maps[2]))
sys.stdout.write('\n'.join(out))
)";
    auto result = kiln::test::runTool({"python3", "-c", script});
    ASSERT_TRUE(result.ok()) << result.err;
    const std::map<std::string, uint8_t> categories = {
        {"Cn", 0x00}, {"Lo", 0x10}, {"Lu", 0x11}, {"Ll", 0x12}, {"Lt", 0x13}, {"Lm", 0x14},
        {"Mn", 0x21}, {"Mc", 0x22}, {"Me", 0x23}, {"Nl", 0x30}, {"No", 0x30}, {"Nd", 0x31},
        {"Po", 0x40}, {"Pc", 0x41}, {"Pd", 0x42}, {"Ps", 0x43}, {"Pe", 0x44}, {"Pi", 0x45},
        {"Pf", 0x46}, {"So", 0x50}, {"Sm", 0x51}, {"Sc", 0x52}, {"Sk", 0x53}, {"Zs", 0x61},
        {"Zl", 0x62}, {"Zp", 0x63}, {"Cc", 0x71}, {"Cf", 0x72}, {"Cs", 0x73}, {"Co", 0x74}};
    const CUnicodeTable& t = gUnicodeTable;
    std::istringstream lines(result.out);
    std::string category;
    uint32_t cp;
    long lower, upper, title;
    int checked = 0, failures = 0;
    while (lines >> std::hex >> cp >> category >> std::dec >> lower >> upper >> title) {
        ++checked;
        const uint8_t ours = t.getCategory(cp);
        if (ours == 0)
            continue;  // not in Unicode 4.0
        if (categories.at(category) != ours && ++failures < 20)
            ADD_FAILURE() << std::hex << "U+" << cp << ": " << category << " vs 0x" << int(ours);
        const struct {
            long mapped;
            int32_t delta;
            const char* name;
        } mappings[] = {{lower, t.getLowerDelta(cp), "lower"},
                        {upper, t.getUpperDelta(cp), "upper"},
                        {title, t.getTitleDelta(cp), "title"}};
        for (const auto& m : mappings) {
            if (m.mapped < 0)
                continue;  // a one-to-many mapping; the table holds the simple one
            const bool targetKnown = t.getCategory(static_cast<uint32_t>(m.mapped)) != 0;
            const long expected = targetKnown ? m.mapped - static_cast<long>(cp) : 0;
            if (m.delta != expected && ++failures < 20)
                ADD_FAILURE() << std::hex << "U+" << cp << " " << m.name << ": delta " << std::dec
                              << m.delta << ", Python maps to U+" << std::hex << m.mapped;
        }
    }
    EXPECT_EQ(checked, 0x2FA1E);
    EXPECT_EQ(failures, 0);
}
