// A pooled memory block: when its last reference goes it returns, storage and all, to its memory manager.
#pragma once

#include <cstdint>

#include "zimra/CMemoryBlockBase.h"
#include "zimra/P.h"

namespace zimra {

class CMemoryManager;

// Made only by CMemoryManager. Its storage is 2^(bucket+1) bytes and never shrinks; growing beyond it
// exchanges the storage for a larger one from the manager's pool, and the old storage goes back to the
// pool. While handed out it holds its manager; while cached it holds nothing and waits in its bucket.
class CCachedMemoryBlock : public CMemoryBlockBase {
public:
    CCachedMemoryBlock(const P<CMemoryManager>& manager, int32_t size, int32_t bucket);
    ~CCachedMemoryBlock() override;
    CCachedMemoryBlock(const CCachedMemoryBlock&) = delete;
    CCachedMemoryBlock& operator=(const CCachedMemoryBlock&) = delete;

    // The last release hands the block back to its manager instead of destroying it.
    void release() const override;

    // Growing past a size the manager pools fails with CCastError and leaves the block as it was.
    void setCapacity(int32_t n) override;
    void assign(const void* source, int32_t n) override;
    // The block always owns its storage.
    void makeWritable() override {}

    // Takes over a buffer of the manager's pool; nothing else changes.
    virtual void setBuffer(uint8_t* buffer, int32_t bufferCapacity, int32_t bufferBucket);

    int32_t getBucket() const { return bucket; }
    CCachedMemoryBlock* getNext() const { return next; }
    void setNext(CCachedMemoryBlock* block) { next = block; }
    const P<CMemoryManager>& getOwner() const { return owner; }
    void setOwner(const P<CMemoryManager>& manager) { owner = manager; }

private:
    int32_t bucket;
    P<CMemoryManager> owner;
    CCachedMemoryBlock* next = nullptr;
};

}  // namespace zimra
