// Masks to rectangles: exact, disjoint cover of the inside, sorted by top edge then left edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zimra/Create.h"
#include "zimra/gui/CMaskToRects.h"

namespace zimra::gui::test {
namespace {

std::vector<uint8_t> maskOf(const std::vector<std::string>& rows) {
    std::vector<uint8_t> bytes;
    for (const std::string& row : rows)
        for (char c : row)
            bytes.push_back(c == '#' ? 0xFF : 0);
    return bytes;
}

std::vector<CRect> convert(const std::vector<std::string>& rows) {
    auto converter = create<CMaskToRects>();
    const std::vector<uint8_t> bytes = maskOf(rows);
    const CSize size(rows.empty() ? 0 : static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    converter->convert(size, bytes.data());
    std::vector<CRect> rects;
    for (int32_t i = 0; i < converter->getCount(); ++i)
        rects.push_back(converter->getRect(i));
    return rects;
}

TEST(CMaskToRects, CoversExactlyTheInside) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<CRect> rects;
    };
    const Case cases[] = {
        {{"....", "...."}, {}},
        {{"###", "###"}, {CRect(0, 0, 3, 2)}},
        {{"##..", "##..", "##.."}, {CRect(0, 0, 2, 3)}},
        {{"....", "....", "####", "####", "....", "...."}, {CRect(0, 2, 4, 2)}},
        {{"#.", ".#"}, {CRect(0, 0, 1, 1), CRect(1, 1, 1, 1)}},
        // Found column by column, handed out by rows.
        {{"..#", "#.#", "#.."}, {CRect(2, 0, 1, 2), CRect(0, 1, 1, 2)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert(c.rows), c.rects) << c.rows.size() << " rows starting " << c.rows[0];
    EXPECT_TRUE(convert({}).empty());
    EXPECT_TRUE(convert({"", ""}).empty());
}

TEST(CMaskToRects, RectanglesAreDisjointAndCoverEveryInsidePixel) {
    const std::vector<std::string> rows = {"#..##.#", "##.##..", ".######", "#.#.#.#", "#######"};
    const std::vector<CRect> rects = convert(rows);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
            int covering = 0;
            for (const CRect& r : rects)
                covering += r.contains(CPoint(x, y)) ? 1 : 0;
            EXPECT_EQ(covering, rows[y][x] == '#' ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(CRect, ContainsItsOwnCornerButNotTheEdgesBeyond) {
    const CRect r(2, 3, 4, 5);
    EXPECT_TRUE(r.contains(CPoint(2, 3)));
    EXPECT_TRUE(r.contains(CPoint(5, 7)));
    EXPECT_FALSE(r.contains(CPoint(6, 3)));
    EXPECT_FALSE(r.contains(CPoint(2, 8)));
    EXPECT_FALSE(CRect(0, 0, 0, 5).contains(CPoint(0, 0)));
}

}  // namespace
}  // namespace zimra::gui::test
