// Regions from window shape masks.
#include <gtest/gtest.h>

#include <vector>

#include "zimra/Create.h"
#include "zimra/gui/wx/CRegionCreator.h"

namespace zimra::gui::test {
namespace {

P<CWindowShapeMask> shapeMask(int32_t width, int32_t height, uint8_t fill) {
    return create<CWindowShapeMask>(CSize(width, height),
                                    std::vector<uint8_t>(static_cast<size_t>(width * height), fill));
}

TEST(CRegionCreator, AFullMaskLeavesTheWindowRectangularAndAnEmptyOneMakesNoRegion) {
    wx::CRegionCreator creator;
    wxRegion region(0, 0, 5, 5);
    EXPECT_TRUE(creator.createRegion(region, shapeMask(100, 50, 1).get()));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(creator.getBatchCount(), 0);

    region = wxRegion(0, 0, 5, 5);
    EXPECT_FALSE(creator.createRegion(region, shapeMask(100, 50, 0).get()));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_FALSE(creator.createRegion(region, shapeMask(0, 50, 1).get()));
    EXPECT_FALSE(creator.createRegion(region, nullptr));
}

TEST(CRegionCreator, AOnePixelHoleIsLeftOutOfTheRegion) {
    const int32_t width = 20;
    const int32_t height = 10;
    std::vector<uint8_t> bytes(static_cast<size_t>(width * height), 0xFF);
    bytes[3 * width + 7] = 0;
    wx::CRegionCreator creator;
    wxRegion region;
    ASSERT_TRUE(creator.createRegion(region, create<CWindowShapeMask>(CSize(width, height), bytes).get()));
    EXPECT_GT(creator.getRectCount(), 1);
    EXPECT_EQ(region.GetBox(), wxRect(0, 0, width, height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool expected = !(x == 7 && y == 3);
            EXPECT_EQ(region.Contains(x, y) == wxInRegion, expected) << x << "," << y;
        }
    }
}

TEST(CRegionCreator, ManyRectanglesAreJoinedInBatches) {
    // Isolated dots on every second column and row: 100 x 50 = 5000 rectangles.
    const int32_t width = 200;
    const int32_t height = 100;
    std::vector<uint8_t> bytes(static_cast<size_t>(width * height), 0);
    for (int32_t y = 0; y < height; y += 2)
        for (int32_t x = 0; x < width; x += 2)
            bytes[static_cast<size_t>(y * width + x)] = 1;
    wx::CRegionCreator creator;
    wxRegion region;
    ASSERT_TRUE(creator.createRegion(region, create<CWindowShapeMask>(CSize(width, height), bytes).get()));
    EXPECT_EQ(creator.getRectCount(), 5000);
    EXPECT_EQ(creator.getBatchCount(), 2);
    int inside = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool in = region.Contains(x, y) == wxInRegion;
            inside += in ? 1 : 0;
            if (in != (x % 2 == 0 && y % 2 == 0))
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(inside, 5000);
}

}  // namespace
}  // namespace zimra::gui::test
