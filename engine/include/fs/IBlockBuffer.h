// A stretch of disc blocks held in memory, with an allocation state and an owner per block.
#pragma once

#include "fs/IBlockSource.h"

namespace fs {

// Block states; masks select blocks whose state shares a flag with the mask.
namespace blockstate {
inline constexpr std::uint16_t Free = 1;
inline constexpr std::uint16_t Allocated = 2;
inline constexpr std::uint16_t Written = 4;
inline constexpr std::uint16_t Other = 8;
inline constexpr std::uint16_t Referenced = 16;
inline constexpr std::uint16_t Used = 30;
}  // namespace blockstate

class IBlockBuffer : public IBlockSource {
public:
    // The identity a block was taken by; 0 stands for none in stored values and any in selections.
    using Owner = const void*;

    // Runs of blocks of one state and owner, in ascending block order.
    class IEnum {
    public:
        virtual ~IEnum() = default;
        virtual std::int64_t getFirstBlock() = 0;
        virtual std::int64_t getBlockCount() = 0;
        virtual std::uint16_t getState() = 0;
        virtual Owner getOwner() = 0;
        virtual bool isValid() = 0;
        virtual void restart() = 0;
        virtual bool next() = 0;
    };

    // One more than the last block.
    virtual std::int64_t getEndBlock() = 0;
    virtual void write(std::int64_t first, const void* data, std::int64_t count) = 0;
    // Turns every block of the range into a block with bytes of its own (zeros when new).
    virtual void materialize(std::int64_t first, std::int64_t count) = 0;
    // The bytes of a block of its own that is allocated or written, for writing in place; null otherwise.
    virtual unsigned char* getBlockData(std::int64_t block) = 0;
    virtual std::int32_t getBlockState(std::int64_t block) = 0;

    // Takes exactly [first, first + count) when every block of it is free.
    virtual bool allocateAt(std::int64_t first, std::int64_t count, std::int32_t /*ignored*/) {
        return allocateAt(first, count, this, blockstate::Allocated);
    }
    virtual bool allocateAt(std::int64_t first, std::int64_t count, Owner owner, std::uint16_t state) = 0;
    // Takes `count` blocks first-fit within [lo, hi) (-1: no bound) and maps `source` over them.
    virtual std::int64_t place(IBlockSource* source, std::int64_t sourceFirst, std::int64_t count,
                               std::int32_t ignored, std::int64_t lo, std::int64_t hi) {
        return place(source, sourceFirst, count, this, ignored, lo, hi);
    }
    virtual std::int64_t place(IBlockSource* source, std::int64_t sourceFirst, std::int64_t count, Owner owner,
                               std::int32_t ignored, std::int64_t lo, std::int64_t hi) = 0;
    // Takes `count` blocks first-fit within [lo, hi); the first block taken, or -1.
    virtual std::int64_t allocate(std::int64_t count, std::uint16_t state, std::int64_t lo, std::int64_t hi) {
        return allocate(count, this, state, lo, hi);
    }
    virtual std::int64_t allocate(std::int64_t count, Owner owner, std::uint16_t state, std::int64_t lo,
                                  std::int64_t hi) = 0;
    virtual void freeBlocks(std::int64_t first, std::int64_t count) { freeBlocks(first, count, nullptr); }
    virtual void freeBlocks(std::int64_t first, std::int64_t count, Owner owner) = 0;
    // Block first + k reads block sourceFirst + k of `source`, which must outlive every read.
    virtual void mapSource(IBlockSource* source, std::int64_t sourceFirst, std::int64_t first, std::int64_t count,
                           std::uint16_t state) {
        mapSource(source, sourceFirst, first, count, this, state);
    }
    virtual void mapSource(IBlockSource* source, std::int64_t sourceFirst, std::int64_t first, std::int64_t count,
                           Owner owner, std::uint16_t state) = 0;
    // A new enumerator the caller deletes.
    virtual IEnum* enumerate(std::uint16_t mask) { return enumerate(nullptr, mask); }
    virtual IEnum* enumerate(Owner owner, std::uint16_t mask) = 0;
    virtual std::int64_t findFirstBlock(std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
        return findFirstBlock(nullptr, mask, lo, hi);
    }
    virtual std::int64_t findFirstBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) = 0;
    virtual std::int64_t findEndBlock(std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
        return findEndBlock(nullptr, mask, lo, hi);
    }
    virtual std::int64_t findEndBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) = 0;
    virtual std::int64_t getExtent(std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
        return getExtent(nullptr, mask, lo, hi);
    }
    virtual std::int64_t getExtent(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) = 0;
};

}  // namespace fs
