// The memory block pool: buckets, reuse of returned blocks, purging, and growing pooled blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "zimra/CCachedMemoryBlock.h"
#include "zimra/CCastError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryManager.h"
#include "zimra/Create.h"

using namespace zimra;

namespace {

CCachedMemoryBlock* cachedOf(const P<IMemoryBlock>& block) {
    return dynamic_cast<CCachedMemoryBlock*>(block.get());
}

}  // namespace

TEST(CMemoryManager, PutsSizesIntoPowerOfTwoBuckets) {
    struct Case {
        int32_t size;
        int32_t bucket;
        int32_t capacity;
    };
    const Case cases[] = {{0, 0, 2},   {1, 0, 2},     {2, 1, 4},        {3, 1, 4},          {5, 2, 8},
                          {7, 2, 8},   {8, 3, 16},    {1000, 9, 1024},  {1024, 10, 2048},
                          {(1 << 29) - 1, 28, 1 << 29}};
    P<CMemoryManager> manager = create<CMemoryManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(CMemoryManager::bucketOf(c.size), c.bucket);
        if (c.size > 4096)
            continue;
        P<IMemoryBlock> block = manager->createMemoryBlock(c.size);
        ASSERT_NE(cachedOf(block), nullptr);
        EXPECT_EQ(cachedOf(block)->getBucket(), c.bucket);
        EXPECT_EQ(block->getSize(), c.size);
        EXPECT_EQ(block->getCapacity(), c.capacity);
    }
}

TEST(CMemoryManager, HandsAReturnedBlockOutAgainWithTheNewSize) {
    P<CMemoryManager> manager = create<CMemoryManager>();
    const IMemoryBlock* seven;
    {
        P<IMemoryBlock> block = manager->createMemoryBlock(7);
        std::memcpy(block->getData(), "pooled", 7);
        seven = block.get();
    }
    EXPECT_EQ(manager->getCachedTotal(), 4u);  // bucket 2 counts its lower bound, 2^2
    P<IMemoryBlock> five = manager->createMemoryBlock(5);
    EXPECT_EQ(five.get(), seven);
    EXPECT_EQ(five->getSize(), 5);
    EXPECT_EQ(five->getCapacity(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(five->getData())), "pooled");  // storage kept
    EXPECT_EQ(manager->getCachedTotal(), 0u);
}

TEST(CMemoryManager, ReusesTheLastReturnedBlockOfABucketFirst) {
    P<CMemoryManager> manager = create<CMemoryManager>();
    P<IMemoryBlock> first = manager->createMemoryBlock(8);
    P<IMemoryBlock> second = manager->createMemoryBlock(15);
    const IMemoryBlock* firstRaw = first.get();
    const IMemoryBlock* secondRaw = second.get();
    first.reset();
    second.reset();
    EXPECT_EQ(manager->getCachedTotal(), 16u);
    P<IMemoryBlock> again = manager->createMemoryBlock(9);
    EXPECT_EQ(again.get(), secondRaw);
    P<IMemoryBlock> andAgain = manager->createMemoryBlock(10);
    EXPECT_EQ(andAgain.get(), firstRaw);
    P<IMemoryBlock> fresh = manager->createMemoryBlock(11);
    EXPECT_NE(fresh.get(), firstRaw);
    EXPECT_NE(fresh.get(), secondRaw);
}

TEST(CMemoryManager, GivesUnpooledBlocksForSizesBeyondItsBuckets) {
    P<CMemoryManager> manager = create<CMemoryManager>(4);  // pools up to 15 bytes
    {
        P<IMemoryBlock> large = manager->createMemoryBlock(16);
        EXPECT_EQ(cachedOf(large), nullptr);
        EXPECT_NE(dynamic_cast<CMemoryBlock*>(large.get()), nullptr);
        EXPECT_EQ(large->getSize(), 16);
    }
    EXPECT_EQ(manager->getCachedTotal(), 0u);
    P<CMemoryManager> standard = create<CMemoryManager>();
    EXPECT_EQ(standard->getBucketCount(), 30);
    EXPECT_EQ(CMemoryManager::bucketOf(1 << 30), 30);  // not below 30 buckets: never pooled
}

TEST(CMemoryManager, PurgeEmptiesTheCacheWhileBlocksInUseStayValid) {
    P<CMemoryManager> manager = create<CMemoryManager>();
    P<IMemoryBlock> inUse = manager->createMemoryBlock(100);
    std::memset(inUse->getData(), 0x5A, 100);
    manager->createMemoryBlock(3);
    manager->createMemoryBlock(40);
    EXPECT_EQ(manager->getCachedTotal(), 2u + 32u);
    manager->purge();
    EXPECT_EQ(manager->getCachedTotal(), 0u);
    EXPECT_EQ(inUse->getData()[99], 0x5A);
    const IMemoryBlock* raw = inUse.get();
    inUse.reset();
    EXPECT_EQ(manager->getCachedTotal(), 64u);
    EXPECT_EQ(manager->createMemoryBlock(64).get(), raw);
}

TEST(CMemoryManager, ABlockInUseKeepsItsManagerAliveAndReturnsToIt) {
    P<IMemoryBlock> block;
    {
        P<CMemoryManager> manager = create<CMemoryManager>();
        block = manager->createMemoryBlock(20);
    }
    CCachedMemoryBlock* cached = cachedOf(block);
    ASSERT_NE(cached, nullptr);
    P<CMemoryManager> manager = cached->getOwner();
    ASSERT_TRUE(manager);
    block.reset();  // back to the cache, which no longer holds the manager through the block
    EXPECT_FALSE(cached->getOwner());
    EXPECT_EQ(manager->getCachedTotal(), 16u);
    // Releasing the last reference of the manager destroys it with its cached block (seen by leak checks).
}

TEST(CMemoryManager, RefusesANegativeSize) {
    P<CMemoryManager> manager = create<CMemoryManager>();
    EXPECT_THROW(manager->createMemoryBlock(-1), CInvalidArgError);
}

TEST(CMemoryManager, ThreadsRequestingAndReleasingKeepTheCountsRight) {
    P<CMemoryManager> manager = create<CMemoryManager>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&manager, t] {
            for (int i = 0; i < 2000; ++i) {
                P<IMemoryBlock> a = manager->createMemoryBlock((i * 7 + t) % 300);
                P<IMemoryBlock> b = manager->createMemoryBlock((i * 13 + t) % 50);
                a->getData()[0] = static_cast<uint8_t>(i);
                b->getData()[0] = static_cast<uint8_t>(t);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Every block is back in the cache: purging returns the total to exactly 0.
    EXPECT_GT(manager->getCachedTotal(), 0u);
    manager->purge();
    EXPECT_EQ(manager->getCachedTotal(), 0u);
}

TEST(CMemoryManager, TheProcessWideManagerHasThirtyBuckets) {
    EXPECT_EQ(get<CMemoryManager>()->getBucketCount(), 30);
    EXPECT_EQ(get<CMemoryManager>().get(), get<CMemoryManager>().get());
}

TEST(CCachedMemoryBlock, GrowingExchangesItsStorageWithTheLargerBucketOfThePool) {
    P<CMemoryManager> manager = create<CMemoryManager>();
    P<IMemoryBlock> block = manager->createMemoryBlock(1000);
    ASSERT_EQ(cachedOf(block)->getBucket(), 9);
    for (int32_t i = 0; i < 1000; ++i)
        block->getData()[i] = static_cast<uint8_t>(i * 31);
    const uint8_t* oldStorage = block->getData();

    block->setSize(1500);
    EXPECT_EQ(block->getCapacity(), 2048);
    EXPECT_EQ(cachedOf(block)->getBucket(), 10);
    EXPECT_EQ(block->getSize(), 1500);
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(block->getData()[i], static_cast<uint8_t>(i * 31)) << i;

    // The 1024-byte storage went back to bucket 9 of the same manager.
    EXPECT_EQ(manager->getCachedTotal(), 512u);
    P<IMemoryBlock> reused = manager->createMemoryBlock(600);
    EXPECT_EQ(reused->getData(), oldStorage);
    EXPECT_EQ(reused->getCapacity(), 1024);

    block->append("xyz", 3);
    EXPECT_EQ(block->getSize(), 1503);
    block->setCapacity(10);  // storage never shrinks; the size does
    EXPECT_EQ(block->getCapacity(), 2048);
    EXPECT_EQ(block->getSize(), 10);
}

TEST(CCachedMemoryBlock, GrowingPastThePooledSizesFailsAndKeepsTheBlock) {
    P<CMemoryManager> manager = create<CMemoryManager>(4);
    P<IMemoryBlock> block = manager->createMemoryBlock(10);
    std::memcpy(block->getData(), "0123456789", 10);
    EXPECT_THROW(block->setSize(17), CCastError);
    EXPECT_EQ(block->getSize(), 10);
    EXPECT_EQ(block->getCapacity(), 16);
    EXPECT_EQ(std::memcmp(block->getData(), "0123456789", 10), 0);
}

TEST(CCachedMemoryBlock, AssignCopiesTheBytesAndFillAndRemoveWorkInPlace) {
    P<CMemoryManager> manager = create<CMemoryManager>();
    P<IMemoryBlock> block = manager->createMemoryBlock(3);
    block->assign("hello, world", 12);
    EXPECT_EQ(block->getCapacity(), 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), 12), "hello, world");
    block->remove(0, 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), 5), "world");
    block->fill('x');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), 5), "xxxxx");
}
