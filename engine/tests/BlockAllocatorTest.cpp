// The block allocator: free extents, the three placements, and assembling the image.
#include "IsoTestSupport.h"

#include "fs/CBlockAllocator.h"

#include <gtest/gtest.h>

using namespace enginetest;
using Allocator = fs::CISOVolume::CBlockAllocator;

namespace {

struct AllocatorTest : ::testing::Test {
    Engine engine{fs::option::IsoLevel1};
    Allocator allocator{engine.manager.get(), engine.context.get()};

    vexa::CPtr<vexa::IReadStream> bytes(std::size_t size, char fill = 'x') {
        return memoryStream(engine.manager.get(), std::string(size, fill));
    }
    using Extents = std::vector<std::pair<std::int32_t, std::int32_t>>;
    Extents extents() const {
        Extents out;
        for (std::size_t i = 0; i < allocator.extentCount(); ++i)
            out.emplace_back(allocator.extentAt(i).firstBlock, allocator.extentAt(i).length);
        return out;
    }
};

TEST_F(AllocatorTest, EmptyStreamsOccupyNothing) {
    allocator.reset(2048, 0, -1);
    auto empty = bytes(0);
    std::int32_t block = 99;
    ASSERT_TRUE(allocator.placeAnywhere(empty.get(), block, 0));
    EXPECT_EQ(block, 0);
    block = 40;
    ASSERT_TRUE(allocator.placeAtOrAfter(empty.get(), block, 0));
    EXPECT_EQ(block, 41);
    EXPECT_EQ(allocator.placementCount(), 0u);
}

TEST_F(AllocatorTest, PlacingInsideAnExtentSplitsIt) {
    allocator.reset(2048, 0, -1);
    auto one = bytes(2048);
    ASSERT_TRUE(allocator.placeAt(one.get(), 10, 0));
    EXPECT_EQ(extents(), (Extents{{0, 10}, {11, -1}}));
    ASSERT_TRUE(allocator.placeAt(one.get(), 4, 0));
    EXPECT_EQ(extents(), (Extents{{0, 4}, {5, 5}, {11, -1}}));
    ASSERT_TRUE(allocator.placeAt(one.get(), 5, 0));  // at an extent's first block
    EXPECT_EQ(extents(), (Extents{{0, 4}, {6, 4}, {11, -1}}));
}

TEST_F(AllocatorTest, RefusesOccupiedBlocksAndLeavesEverythingAsItWas) {
    allocator.reset(2048, 0, -1);
    auto two = bytes(4096);
    ASSERT_TRUE(allocator.placeAt(two.get(), 10, 0));
    const auto before = extents();
    EXPECT_FALSE(allocator.placeAt(two.get(), 11, 0));
    EXPECT_FALSE(allocator.placeAt(two.get(), 9, 0));
    EXPECT_EQ(extents(), before);
    EXPECT_EQ(allocator.placementCount(), 1u);
}

TEST_F(AllocatorTest, HintsFollowTheRulesOfBoundedAndUnboundedExtents) {
    auto one = bytes(2048);
    allocator.reset(2048, 20, -1);
    std::int32_t block = 257;
    ASSERT_TRUE(allocator.placeAtOrAfter(one.get(), block, 0));
    EXPECT_EQ(block, 258);
    EXPECT_EQ(extents(), (Extents{{20, 238}, {259, -1}}));

    allocator.reset(2048, 0, -1);
    auto filler = bytes(250 * 2048);
    ASSERT_TRUE(allocator.placeAt(filler.get(), 0, 0));
    auto gap = bytes(100 * 2048);
    ASSERT_TRUE(allocator.placeAt(gap.get(), 350, 0));  // leaves {250, 100} free
    block = 257;
    ASSERT_TRUE(allocator.placeAtOrAfter(one.get(), block, 0));
    EXPECT_EQ(block, 257);

    // hint + n equal to the extent's end does not fit there; the search goes on.
    allocator.reset(2048, 0, -1);
    ASSERT_TRUE(allocator.placeAt(one.get(), 10, 0));  // {0, 10} free
    auto three = bytes(3 * 2048);
    block = 7;
    ASSERT_TRUE(allocator.placeAtOrAfter(three.get(), block, 0));
    EXPECT_EQ(block, 11);
}

TEST_F(AllocatorTest, AssemblesPlacementsWithZeroGaps) {
    allocator.reset(2048, 0, -1);
    auto a = bytes(2048, 'a');
    auto b = bytes(100, 'b');
    ASSERT_TRUE(allocator.placeAt(a.get(), 16, 0));
    ASSERT_TRUE(allocator.placeAt(b.get(), 18, 0));
    ASSERT_TRUE(allocator.assemble(nullptr, nullptr));
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(allocator.imageStream());
    const auto data = readAll(image.get());
    std::string expected(32768, '\0');
    expected += std::string(2048, 'a') + std::string(2048, '\0') + std::string(100, 'b') + std::string(1948, '\0');
    EXPECT_EQ(std::string(data.begin(), data.end()), expected);
    EXPECT_EQ(allocator.imageSize(), expected.size());
    EXPECT_EQ(allocator.placementCount(), 0u);
}

TEST_F(AllocatorTest, ReservedRangesMustBeFilledBeforeAssembly) {
    allocator.reset(2048, 0, -1);
    ASSERT_TRUE(allocator.reserve(5, 2, 1));
    EXPECT_FALSE(allocator.assemble(nullptr, nullptr));
    allocator.reset(2048, 0, -1);
    ASSERT_TRUE(allocator.reserve(5, 2, 1));
    auto two = bytes(4096, 'r');
    ASSERT_TRUE(allocator.fillReserved(two.get(), 5));
    ASSERT_TRUE(allocator.assemble(nullptr, nullptr));
    EXPECT_EQ(allocator.imageSize(), 7u * 2048u);
}

}  // namespace
