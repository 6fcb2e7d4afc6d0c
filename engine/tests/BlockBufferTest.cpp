// Sparse block buffers, windows over them, their engine stream, and layout regions.
#include "fs/CBlockBuffer.h"
#include "fs/CBlockBufferStream.h"
#include "fs/CLayoutRegion.h"
#include "fs/CWindowedBlockBuffer.h"
#include "vexa/CPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using fs::CBlockBuffer;
using fs::CWindowedBlockBuffer;
using fs::IBlockBuffer;
namespace bs = fs::blockstate;

namespace {

constexpr std::int64_t kSize = 16;  // small blocks keep the byte checks short
constexpr std::int64_t kHuge = 0x8fffffff;

std::vector<unsigned char> filled(unsigned char value, std::int64_t blocks = 1) {
    return std::vector<unsigned char>(static_cast<std::size_t>(blocks * kSize), value);
}

// Reads blocks through the source interface.
std::vector<unsigned char> readBlocks(fs::IBlockSource& source, std::int64_t first, std::int64_t count) {
    std::vector<unsigned char> out(static_cast<std::size_t>(count * source.getBlockSize()), 0xEE);
    source.read(first, out.data(), count);
    return out;
}

struct Slice {
    std::int64_t first;
    std::int64_t count;
    bool operator==(const Slice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Slice& r) { return out << "[" << r.first << "+" << r.count << "]"; }

std::vector<Slice> runs(IBlockBuffer& buffer, IBlockBuffer::Owner owner, std::uint16_t mask) {
    std::unique_ptr<IBlockBuffer::IEnum> e(buffer.enumerate(owner, mask));
    std::vector<Slice> out;
    for (; e->isValid(); e->next())
        out.push_back({e->getFirstBlock(), e->getBlockCount()});
    return out;
}

// A source whose block n holds the byte n in every place.
struct CountingSource final : fs::IBlockSource {
    std::int64_t getFirstBlock() override { return 0; }
    std::int64_t getBlockCount() override { return 1000; }
    std::int64_t getBlockSize() override { return kSize; }
    void read(std::int64_t first, void* buffer, std::int64_t count) override {
        for (std::int64_t i = 0; i < count; ++i)
            std::memset(static_cast<unsigned char*>(buffer) + i * kSize, static_cast<int>(first + i), kSize);
    }
};

}  // namespace


TEST(BlockBuffer, AllocatesFirstFitWithinBoundsAndJoinsTouchingFreeSlices) {
    CBlockBuffer buffer(kSize, 0, kHuge, bs::Free);
    EXPECT_EQ(buffer.getFirstBlock(), 0);
    EXPECT_EQ(buffer.getEndBlock(), kHuge);
    EXPECT_EQ(buffer.allocate(10, &buffer, bs::Allocated, -1, -1), 0);
    EXPECT_EQ(buffer.allocate(10, &buffer, bs::Allocated, -1, -1), 10);
    buffer.freeBlocks(10, 5, nullptr);
    EXPECT_EQ(buffer.allocate(15, &buffer, bs::Allocated, -1, -1), 20);  // only 5 free at 10
    EXPECT_EQ(buffer.allocate(5, &buffer, bs::Allocated, -1, -1), 10);

    CBlockBuffer split(kSize, 0, 100, bs::Free);
    ASSERT_TRUE(split.allocateAt(0, 10, &split, bs::Allocated));
    split.freeBlocks(0, 5, nullptr);
    split.freeBlocks(5, 5, nullptr);
    EXPECT_EQ(split.allocate(10, &split, bs::Allocated, -1, -1), 0);  // two touching free slices are one run

    CBlockBuffer bounded(kSize, 0, 100, bs::Free);
    EXPECT_EQ(bounded.allocate(10, &bounded, bs::Allocated, 7, -1), 7);
    EXPECT_EQ(bounded.allocate(10, &bounded, bs::Allocated, -1, 5), -1);
}

TEST(BlockBuffer, ClampsItsRangeAtTheLargestBlockNumber) {
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    CBlockBuffer buffer(kSize, top - 10, 100, bs::Free);
    EXPECT_EQ(buffer.getBlockCount(), 10);
    EXPECT_EQ(buffer.getEndBlock() - 1, top - 1);
}

TEST(BlockBuffer, RefusesARangeWithAnyTakenBlockAndChangesNothing) {
    CBlockBuffer buffer(kSize, 0, 100, bs::Free);
    ASSERT_TRUE(buffer.allocateAt(12, 1, &buffer, bs::Allocated));
    const auto before = runs(buffer, nullptr, 0xFFFF);
    EXPECT_FALSE(buffer.allocateAt(10, 5, &buffer, bs::Allocated));
    EXPECT_EQ(runs(buffer, nullptr, 0xFFFF), before);
    EXPECT_EQ(buffer.getBlockState(11), bs::Free);
}

TEST(BlockBuffer, ReadsZerosStoredBytesAndMappedSourcesAndNothingPastItsEnd) {
    CBlockBuffer buffer(kSize, 0, 100, bs::Free);
    EXPECT_EQ(readBlocks(buffer, 3, 2), filled(0, 2));  // never written
    ASSERT_TRUE(buffer.allocateAt(5, 2, &buffer, bs::Allocated));
    buffer.materialize(5, 1);
    EXPECT_EQ(readBlocks(buffer, 5, 1), filled(0));
    const auto data = filled(7);
    buffer.write(6, data.data(), 1);
    EXPECT_EQ(readBlocks(buffer, 6, 1), filled(7));
    EXPECT_EQ(buffer.getBlockState(6), bs::Written);
    EXPECT_EQ(readBlocks(buffer, 99, 2), filled(0xEE, 2));  // past the end: untouched

    CountingSource source;
    buffer.mapSource(&source, 100, 50, 10, &buffer, bs::Referenced);
    EXPECT_EQ(readBlocks(buffer, 55, 1), filled(105));
    buffer.freeBlocks(52, 1, nullptr);  // cuts the mapped range into three
    EXPECT_EQ(readBlocks(buffer, 52, 1), filled(102));
    EXPECT_EQ(readBlocks(buffer, 55, 1), filled(105));
}

TEST(BlockBuffer, HandsOutBlockBytesOnlyForStoredBlocks) {
    CBlockBuffer buffer(kSize, 0, 100, bs::Free);
    ASSERT_TRUE(buffer.allocateAt(10, 5, &buffer, bs::Allocated));
    EXPECT_EQ(buffer.getBlockData(12), nullptr);  // inside a longer range
    buffer.materialize(12, 1);
    unsigned char* bytes = buffer.getBlockData(12);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + kSize), filled(0));
    EXPECT_EQ(buffer.getBlockState(12), bs::Written);
    EXPECT_EQ(buffer.getBlockData(50), nullptr);  // free
}

TEST(BlockBuffer, EnumeratesAndSearchesSlicesInBlockOrder) {
    CBlockBuffer buffer(kSize, 0, 100, bs::Free);
    ASSERT_TRUE(buffer.allocateAt(15, 16, &buffer, bs::Allocated));
    const auto data = filled(1);
    ASSERT_TRUE(buffer.allocateAt(40, 2, &buffer, bs::Allocated));
    buffer.write(41, data.data(), 1);
    buffer.write(40, data.data(), 1);
    EXPECT_EQ(runs(buffer, nullptr, bs::Written), (std::vector<Slice>{{40, 1}, {41, 1}}));
    EXPECT_EQ(runs(buffer, nullptr, bs::Used), (std::vector<Slice>{{15, 16}, {40, 1}, {41, 1}}));
    EXPECT_EQ(runs(buffer, nullptr, bs::Free), (std::vector<Slice>{{0, 15}, {31, 9}, {42, 58}}));

    EXPECT_EQ(buffer.findEndBlock(nullptr, bs::Used, -1, 20), 20);  // [15, 30] reaches past 20
    EXPECT_EQ(buffer.findFirstBlock(nullptr, bs::Used, 20, -1), 20);
    EXPECT_EQ(buffer.findFirstBlock(nullptr, bs::Used, 31, 40), -1);
    EXPECT_EQ(buffer.findEndBlock(nullptr, bs::Used, -1, -1), 42);
    EXPECT_EQ(buffer.getExtent(nullptr, bs::Used, -1, -1), 27);
    CBlockBuffer other(kSize, 0, 100, bs::Free);
    ASSERT_TRUE(other.allocateAt(20, 11, &other, bs::Allocated));
    EXPECT_EQ(other.findEndBlock(nullptr, bs::Used, -1, 20), -1);
}

TEST(WindowedBlockBuffer, RenumbersBlocksAndConfinesSearchesToTheWindow) {
    CBlockBuffer parent(kSize, 0, 1000, bs::Free);
    CWindowedBlockBuffer window(&parent, 100, 50);
    EXPECT_EQ(window.getFirstBlock(), 100);
    EXPECT_EQ(window.getBlockCount(), 50);
    EXPECT_EQ(window.getEndBlock(), 150);

    CountingSource source;
    parent.mapSource(&source, 0, 0, 300, nullptr, bs::Referenced);
    EXPECT_EQ(readBlocks(window, 0, 1), filled(100));
    EXPECT_EQ(readBlocks(window, 100, 1), filled(200));  // not checked against the window
    EXPECT_EQ(readBlocks(window, 45, 10), readBlocks(parent, 145, 10));

    CBlockBuffer fresh(kSize, 0, 1000, bs::Free);
    CWindowedBlockBuffer view(&fresh, 100, 50);
    ASSERT_TRUE(fresh.allocateAt(100, 5, &fresh, bs::Allocated));
    EXPECT_EQ(view.allocate(10, bs::Allocated, -1, -1), 5);
    ASSERT_TRUE(fresh.allocateAt(115, 35, &fresh, bs::Allocated));
    EXPECT_EQ(view.allocate(10, bs::Allocated, -1, -1), -1);  // the parent has room elsewhere
    // The window's address is the owner of what it took.
    EXPECT_EQ(runs(fresh, &view, bs::Used), (std::vector<Slice>{{105, 10}}));
}

TEST(WindowedBlockBuffer, ReportsOnlyTheSlicesAndPartsInsideTheWindow) {
    CBlockBuffer parent(kSize, 0, 1000, bs::Free);
    for (const Slice& r : {Slice{60, 30}, Slice{90, 31}, Slice{130, 6}, Slice{140, 61}})
        ASSERT_TRUE(parent.allocateAt(r.first, r.count, &parent, bs::Allocated));
    CWindowedBlockBuffer window(&parent, 100, 50);
    EXPECT_EQ(runs(window, nullptr, bs::Used), (std::vector<Slice>{{0, 21}, {30, 6}, {40, 10}}));
    EXPECT_EQ(window.findEndBlock(nullptr, bs::Used, -1, -1), 50);
}

TEST(BlockBufferStream, ReadsARunOfBlocksWithZerosForUnwrittenOnes) {
    CBlockBuffer buffer(kSize, 0, 1000, bs::Free);
    ASSERT_TRUE(buffer.allocateAt(103, 1, &buffer, bs::Allocated));
    const auto data = filled(3);
    buffer.write(103, data.data(), 1);
    auto stream = vexa::CPtr<fs::CBlockBufferStream>::adopt(new fs::CBlockBufferStream(&buffer, 100, 10, nullptr));
    EXPECT_EQ(stream->getSize(), 10u * kSize);
    std::vector<unsigned char> out(10 * kSize);
    EXPECT_EQ(stream->readBlocks(out.data(), 4), 4u * kSize);
    std::vector<unsigned char> expected = filled(0, 4);
    std::fill(expected.begin() + 3 * kSize, expected.end(), 3);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 4 * kSize), expected);
    EXPECT_EQ(stream->readBlocks(out.data(), 10), 6u * kSize);
    EXPECT_EQ(stream->readBlocks(out.data(), 1), 0u);
    EXPECT_TRUE(stream->isAtEnd());
    EXPECT_TRUE(stream->rewind());
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_TRUE(stream->skipBlocks(8));
    EXPECT_FALSE(stream->skipBlocks(3));
    EXPECT_TRUE(stream->skipBlocks(2));
    EXPECT_TRUE(stream->isAtEnd());

    void* out26 = nullptr;
    EXPECT_TRUE(stream->QueryInterface(vexa::iid::BlockReadStream, &out26));
    stream->Release();
    void* other = reinterpret_cast<void*>(1);
    EXPECT_FALSE(stream->QueryInterface(vexa::iid::ReadStream, &other));
    EXPECT_EQ(other, nullptr);
}

TEST(LayoutRegion, PlacesChildrenByKeyAndRequestAndPadsToItsAlignment) {
    fs::CLayoutRegion root("ROOT", kSize);
    fs::CLayoutRegion* fixed = root.createChild("FIXED", 5);
    fixed->setRequestedPosition(10);
    fixed->target()->allocateAt(0, 4, 0);
    fs::CLayoutRegion* later = root.createChild("LATER", 2);
    later->target()->allocateAt(0, 3, 0);
    fs::CLayoutRegion* first = root.createChild("FIRST", 1);
    first->target()->allocateAt(0, 2, 0);
    fs::CLayoutRegion* empty = root.createChild("EMPTY", 0);
    ASSERT_TRUE(fixed->place());
    ASSERT_TRUE(root.layout());
    EXPECT_EQ(fixed->position(), 10);
    EXPECT_EQ(first->position(), 0);  // lower key, placed first
    EXPECT_EQ(later->position(), 2);
    EXPECT_EQ(empty->size(), 0);
    EXPECT_EQ(root.size(), 14);

    fs::CLayoutRegion blocked("ROOT", kSize);
    blocked.target()->allocateAt(10, 1, 0);
    fs::CLayoutRegion* clash = blocked.createChild("CLASH", 0);
    clash->setRequestedPosition(8);
    clash->target()->allocateAt(0, 4, 0);
    EXPECT_FALSE(clash->place());

    fs::CLayoutRegion tooSmall("ROOT", kSize);
    fs::CLayoutRegion* small = tooSmall.createChild("SMALL", 0);
    small->setRequestedSize(2);
    small->target()->allocateAt(0, 3, 0);
    EXPECT_FALSE(small->layout());
    fs::CLayoutRegion roomy("ROOT", kSize);
    fs::CLayoutRegion* big = roomy.createChild("BIG", 0);
    big->setRequestedSize(10);
    big->target()->allocateAt(0, 3, 0);
    ASSERT_TRUE(big->layout());
    EXPECT_EQ(big->size(), 10);
    EXPECT_EQ(big->target()->getBlockState(5), bs::Free);

    fs::CLayoutRegion aligned("ROOT", kSize);
    fs::CLayoutRegion* part = aligned.createChild("PART", 0);
    part->setAlignment(32);
    part->target()->allocateAt(0, 33, 0);
    ASSERT_TRUE(part->layout());
    EXPECT_EQ(part->size(), 64);
    EXPECT_EQ(part->target()->getBlockState(50), bs::Allocated);
}

TEST(LayoutRegion, MapsPlacedBlocksIntoTheParentAndRunsFixUpsDepthFirst) {
    fs::CLayoutRegion root("ROOT", kSize);
    fs::CLayoutRegion* volume = root.createWindow("VOLUME", 100);
    fs::CLayoutRegion* child = volume->createChild("CHILD", 0);
    child->setRequestedPosition(5);
    child->target()->allocateAt(0, 1, 0);
    child->target()->materialize(0, 1);
    std::memset(child->target()->getBlockData(0), 9, kSize);
    ASSERT_TRUE(child->place());
    EXPECT_EQ(child->absoluteBlock(0), 105);
    EXPECT_EQ(readBlocks(*root.target(), 105, 1), filled(9));

    static std::vector<std::string> order;
    order.clear();
    auto record = [](fs::CLayoutRegion* region, std::int64_t, std::int64_t, fs::udf::CVolume*, std::int32_t) {
        order.push_back(region->name());
    };
    child->addFixUp(0, kSize, 0, nullptr, record);
    root.addFixUp(0, kSize, 0, nullptr, record);
    volume->addFixUp(0, kSize, 0, nullptr, record);
    root.runFixUps();
    EXPECT_EQ(order, (std::vector<std::string>{"ROOT", "VOLUME", "CHILD"}));
    root.clearFixUps();
    order.clear();
    root.runFixUps();
    EXPECT_TRUE(order.empty());
}
