// Byte counts as texts with units.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "ValueTestText.h"
#include "zimra/DataSize.h"

using namespace zimra;
using valuetest::utf8;

TEST(DataSize, PicksTheUnitAtNineHundredFiftyOrTakesTheGivenOne) {
    const struct {
        int64_t bytes;
        int32_t unit;
        int32_t precision;
        const char* text;
    } cases[] = {
        {949, -1, 1, "949.0 Bytes"},
        {950, -1, 1, "0.9 KB"},
        {972, -1, 1, "0.9 KB"},
        {1536, -1, 1, "1.5 KB"},
        {-2048, -1, 0, "-2 KB"},
        {int64_t(5) << 40, -1, 1, "5.0 TB"},
        {int64_t(1) << 60, -1, 1, "1048576.0 TB"},
        {INT64_MIN, -1, 0, "-8388608 TB"},
        {0, -1, 2, "0.00 Bytes"},
        {3 * 1024 * 1024, 1, 0, "3072 KB"},
        {1024, 0, 0, "1024 Bytes"},
        {1, 7, 0, "0 "},
        {1, 0, 200, "1.00000000000000000000000000000000000000000000000Bytes"},  // cut at 49
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(formatDataSize(c.bytes, c.unit, c.precision)), c.text) << c.bytes;
    EXPECT_EQ(utf8(getDataSizeUnitName(3)), "GB");
    EXPECT_EQ(utf8(getDataSizeUnitName(5)), "");
    EXPECT_EQ(utf8(getDataSizeUnitName(-1)), "");
}
