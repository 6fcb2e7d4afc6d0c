// The memory block pool: size buckets with their own locks and intrusive lists of cached blocks.
#include "zimra/CMemoryManager.h"

#include <algorithm>
#include <bit>

#include "zimra/CCachedMemoryBlock.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

CMemoryManager::CMemoryManager(int32_t bucketCount)
    : bucketCount(std::clamp(bucketCount, int32_t{1}, kMaxBucketCount)) {
    buckets = std::make_unique<Bucket[]>(static_cast<size_t>(this->bucketCount));
    for (int32_t i = 0; i < this->bucketCount; ++i)
        buckets[i].mutex = createMutex();
}

CMemoryManager::~CMemoryManager() {
    purge();
}

int32_t CMemoryManager::bucketOf(int32_t size) {
    if (size <= 0)
        return 0;
    return std::bit_width(static_cast<uint32_t>(size)) - 1;
}

P<IMemoryBlock> CMemoryManager::createMemoryBlock(int32_t size) {
    if (size < 0)
        throw CInvalidArgError(String("size"), String("CMemoryManager::createMemoryBlock"), this);
    const int32_t i = bucketOf(size);
    if (i >= bucketCount)
        return create<CMemoryBlock>(size);
    P<IMemoryBlock> block;
    {
        Bucket& bucket = buckets[i];
        CScopedLock lock(bucket.mutex);
        if (CCachedMemoryBlock* cached = bucket.head) {
            bucket.head = cached->getNext();
            cached->setNext(nullptr);
            block = P<IMemoryBlock>(cached);
            cached->setSize(size);
            cached->setOwner(P<CMemoryManager>(this));
            cachedTotal.fetch_sub(uint32_t{1} << i);
        }
    }
    if (!block)
        block = create<CCachedMemoryBlock>(P<CMemoryManager>(this), size, i);
    return block;
}

void CMemoryManager::returnBlock(CCachedMemoryBlock* block) {
    // The block's reference to this manager may be the last one; it is dropped below.
    const P<CMemoryManager> self(this);
    const int32_t i = block->getBucket();
    {
        Bucket& bucket = buckets[i];
        CScopedLock lock(bucket.mutex);
        block->setNext(bucket.head);
        bucket.head = block;
        block->setOwner(nullptr);
    }
    if (cachedTotal.fetch_add(uint32_t{1} << i) + (uint32_t{1} << i) > limit)
        purge();
}

void CMemoryManager::purge() {
    for (int32_t i = 0; i < bucketCount; ++i) {
        Bucket& bucket = buckets[i];
        CScopedLock lock(bucket.mutex);
        uint32_t freed = 0;
        for (CCachedMemoryBlock* block = bucket.head; block;) {
            CCachedMemoryBlock* next = block->getNext();
            delete block;
            freed += uint32_t{1} << i;
            block = next;
        }
        bucket.head = nullptr;
        cachedTotal.fetch_sub(freed);
    }
}

}  // namespace zimra
