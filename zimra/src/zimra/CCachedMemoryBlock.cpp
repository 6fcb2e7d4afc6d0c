// A pooled memory block: hand-back on the last release, and storage exchange with the pool when growing.
#include "zimra/CCachedMemoryBlock.h"

#include <cstring>

#include "zimra/AtomicCounters.h"
#include "zimra/CCastError.h"
#include "zimra/CMemoryManager.h"

namespace zimra {

CCachedMemoryBlock::CCachedMemoryBlock(const P<CMemoryManager>& manager, int32_t size, int32_t bucket)
    : bucket(bucket), owner(manager) {
    const int32_t storage = int32_t{2} << bucket;
    data = new uint8_t[static_cast<size_t>(storage)];
    capacity = storage;
    this->size = size;
}

CCachedMemoryBlock::~CCachedMemoryBlock() {
    delete[] data;
}

void CCachedMemoryBlock::release() const {
    if (atomicDecrement(count))
        return;
    auto* self = const_cast<CCachedMemoryBlock*>(this);
    if (self->owner) {
        // The count stays at 0 while the block is cached; the manager counts it up again on reuse.
        self->owner->returnBlock(self);
        return;
    }
    count = kDestroyingCount;
    delete self;
}

void CCachedMemoryBlock::setBuffer(uint8_t* buffer, int32_t bufferCapacity, int32_t bufferBucket) {
    data = buffer;
    capacity = bufferCapacity;
    bucket = bufferBucket;
}

void CCachedMemoryBlock::setCapacity(int32_t n) {
    if (n > capacity) {
        P<IMemoryBlock> answer = owner ? owner->createMemoryBlock(n) : nullptr;
        auto* larger = dynamic_cast<CCachedMemoryBlock*>(answer.get());
        if (!larger)
            throw CCastError(answer.get(), typeid(CCachedMemoryBlock));
        uint8_t* newData = larger->data;
        const int32_t newCapacity = larger->capacity;
        const int32_t newBucket = larger->bucket;
        // The other block carries the old storage back to the pool when it is released below.
        larger->setBuffer(data, capacity, bucket);
        larger->setSize(size);
        if (size > 0)
            std::memcpy(newData, data, static_cast<size_t>(size));
        setBuffer(newData, newCapacity, newBucket);
        answer.reset();
    }
    if (n < size)
        size = n < 0 ? 0 : n;
}

void CCachedMemoryBlock::assign(const void* source, int32_t n) {
    reserve(n);
    // The source may be a part of this very block.
    if (n > 0)
        std::memmove(data, source, static_cast<size_t>(n));
    size = n;
}

}  // namespace zimra
