// Memory blocks: exact-size reallocation, borrowing from an owner, comparison and editing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"

using namespace zimra;

namespace {

P<CMemoryBlock> blockOf(const std::string& text) {
    return create<CMemoryBlock>(static_cast<int32_t>(text.size()), text.data());
}

std::string textOf(const IMemoryBlock& block) {
    return std::string(reinterpret_cast<const char*>(block.getData()), static_cast<size_t>(block.getSize()));
}

// Owns a buffer that borrowing blocks point into.
class BufferOwner : public CObject {
public:
    char bytes[100] = "borrowed bytes";
    int32_t refs() const { return count; }
};

}  // namespace

TEST(CMemoryBlock, EmptyBlockHasNoBuffer) {
    P<CMemoryBlock> block = CMemoryBlock::create(0);
    EXPECT_EQ(block->getData(), nullptr);
    EXPECT_EQ(block->getCapacity(), 0);
    EXPECT_EQ(block->getSize(), 0);
    P<CMemoryBlock> filled = blockOf("0123456789");
    filled->setCapacity(0);
    EXPECT_EQ(filled->getData(), nullptr);
    EXPECT_EQ(filled->getSize(), 0);
}

TEST(CMemoryBlock, ResizesToExactlyWhatIsAsked) {
    P<CMemoryBlock> block = blockOf("0123456789");
    block->setCapacity(3);
    EXPECT_EQ(block->getCapacity(), 3);
    EXPECT_EQ(textOf(*block), "012");
    block->append("ab", 2);
    EXPECT_EQ(block->getCapacity(), 5);
    EXPECT_EQ(textOf(*block), "012ab");
    block->setSize(8);  // grows without clearing; the kept bytes stay
    EXPECT_EQ(block->getCapacity(), 8);
    EXPECT_EQ(std::memcmp(block->getData(), "012ab", 5), 0);
    block->assign("xyz", 3);
    EXPECT_EQ(textOf(*block), "xyz");
    EXPECT_EQ(block->getCapacity(), 8);
    block->remove(1, 1);
    EXPECT_EQ(textOf(*block), "xz");
    block->fill('q');
    EXPECT_EQ(textOf(*block), "qq");
}

TEST(CMemoryBlock, AppendingABlockToItselfDoublesIt) {
    P<CMemoryBlock> block = blockOf("abc");
    block->append(*block);
    EXPECT_EQ(textOf(*block), "abcabc");
}

TEST(CMemoryBlock, ComparesBySizeFirstThenByUnsignedBytes) {
    struct Case {
        std::string a, b;
        int32_t expected;
    };
    const Case cases[] = {
        {"abc", "abcde", -2}, {"zzzzz", "abc", 2}, {"abc", "abd", -1},
        {"ab\xff", "ab\x01", 1}, {"abc", "abc", 0}, {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockOf(c.a)->compare(*blockOf(c.b)), c.expected) << c.a << " / " << c.b;
}

TEST(CMemoryBlock, StartsWithPrefixesOnly) {
    P<CMemoryBlock> block = blockOf("abcdef");
    EXPECT_TRUE(block->startsWith(*blockOf("")));
    EXPECT_TRUE(block->startsWith(*blockOf("abc")));
    EXPECT_FALSE(block->startsWith(*blockOf("abd")));
    EXPECT_FALSE(block->startsWith(*blockOf("abcdefg")));
}

TEST(CMemoryBlock, BorrowingBlockWritesThroughUntilItMustReallocate) {
    P<BufferOwner> owner = create<BufferOwner>();
    P<CMemoryBlock> block = create<CMemoryBlock>(100, reinterpret_cast<uint8_t*>(owner->bytes), owner);
    EXPECT_EQ(owner->refs(), 2);
    EXPECT_FALSE(block->isOwning());

    block->assign("BORROWED", 8);  // fits: goes to the owner's memory
    EXPECT_EQ(std::memcmp(owner->bytes, "BORROWED", 8), 0);
    EXPECT_FALSE(block->isOwning());

    block->setSize(100);
    block->append("!", 1);  // grows: own array of 101 bytes, the owner is let go
    EXPECT_TRUE(block->isOwning());
    EXPECT_EQ(block->getCapacity(), 101);
    EXPECT_EQ(owner->refs(), 1);
    EXPECT_EQ(std::memcmp(block->getData(), "BORROWED", 8), 0);
    EXPECT_EQ(block->getData()[100], '!');
}

TEST(CMemoryBlock, FillOnABorrowingBlockLeavesTheOwnersBytesAlone) {
    P<BufferOwner> owner = create<BufferOwner>();
    P<CMemoryBlock> block = create<CMemoryBlock>(8, reinterpret_cast<uint8_t*>(owner->bytes), owner);
    block->fill('x');
    EXPECT_EQ(textOf(*block), "xxxxxxxx");
    EXPECT_EQ(std::string(owner->bytes, 8), "borrowed");
    EXPECT_EQ(owner->refs(), 1);
    EXPECT_EQ(block->getCapacity(), 8);
}
