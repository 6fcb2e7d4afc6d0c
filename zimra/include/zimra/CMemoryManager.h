// The memory block pool: blocks whose last reference goes return to their size bucket for reuse.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "zimra/CObject.h"
#include "zimra/IMemoryManager.h"
#include "zimra/IMutex.h"

namespace zimra {

class CCachedMemoryBlock;

// A request of n bytes goes to bucket floor(log2 n) (0 for 0 bytes), whose blocks have 2^(bucket+1) bytes
// of storage; the last block returned to a bucket is the first reused. Sizes whose bucket is not below the
// bucket count get a plain, unpooled CMemoryBlock. Each bucket has its own lock, so requests of different
// sizes do not contend. A block handed out keeps the manager alive; a cached one does not.
class CMemoryManager : public CObject, public virtual IMemoryManager {
public:
    // Storage of bucket i is 2^(i+1) bytes, so more than 30 buckets would not fit a block's 32-bit capacity.
    static constexpr int32_t kMaxBucketCount = 30;

    // The bucket count is taken into 1..kMaxBucketCount.
    explicit CMemoryManager(int32_t bucketCount = kMaxBucketCount);
    ~CMemoryManager() override;
    CMemoryManager(const CMemoryManager&) = delete;
    CMemoryManager& operator=(const CMemoryManager&) = delete;

    // A negative size is refused with CInvalidArgError.
    P<IMemoryBlock> createMemoryBlock(int32_t size) override;
    void purge() override;
    uint32_t getCachedTotal() override { return cachedTotal.load(); }

    int32_t getBucketCount() const { return bucketCount; }
    // The bucket of a size that is not negative.
    static int32_t bucketOf(int32_t size);

    // Called by a pooled block of this manager whose reference count dropped to zero.
    void returnBlock(CCachedMemoryBlock* block);

private:
    struct Bucket {
        P<IMutex> mutex;
        CCachedMemoryBlock* head = nullptr;
    };

    // Compared with cachedTotal after each return; nothing lowers it, so only purge empties the cache.
    uint32_t limit = 4294967295u;
    std::atomic<uint32_t> cachedTotal{0};
    std::unique_ptr<Bucket[]> buckets;
    int32_t bucketCount;
};

}  // namespace zimra
