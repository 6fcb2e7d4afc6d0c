// The sparse block buffer: untouched runs cost one record, only blocks with bytes take memory.
#pragma once

#include "fs/IBlockBuffer.h"

#include <map>
#include <memory>

namespace fs {

class CBlockBuffer : public IBlockBuffer {
public:
    struct SSliceKey {
        std::int64_t first;
        std::int64_t last;  // inclusive
    };
    struct SSliceValue {
        static constexpr std::uint8_t kStored = 1;  // exactly one block with bytes of its own
        static constexpr std::uint8_t kRange = 2;   // any length, zeros or another source's blocks
        std::int64_t last = 0;
        std::uint8_t kind = kRange;
        std::uint16_t state = 0;
        Owner owner = nullptr;
        IBlockSource* source = nullptr;
        std::int64_t sourceFirst = 0;
        std::unique_ptr<unsigned char[]> bytes;
    };
    // Slices by their first block; they cover the buffer without gaps or overlaps.
    using SliceMap = std::map<std::int64_t, std::unique_ptr<SSliceValue>>;
    using Index = std::map<std::int64_t, SSliceValue*>;

    class CEnum : public IEnum {
    public:
        std::int64_t getFirstBlock() override { return m_key.first; }
        std::int64_t getBlockCount() override { return m_key.last - m_key.first + 1; }
        std::uint16_t getState() override { return m_value ? m_value->state : 0; }
        Owner getOwner() override { return m_value ? m_value->owner : nullptr; }
        bool isValid() override { return m_value != nullptr; }

    protected:
        void setCurrent(std::int64_t first, SSliceValue* value) {
            m_key = {first, value ? value->last : first};
            m_value = value;
        }
        SSliceKey m_key{0, 0};
        SSliceValue* m_value = nullptr;
    };
    // Any mask over the slice map.
    class CSearchingEnum final : public CEnum {
    public:
        CSearchingEnum(SliceMap& slices, Owner owner, std::uint16_t mask);
        void restart() override;
        bool next() override;

    private:
        void settle();
        SliceMap& m_slices;
        Owner m_owner;
        std::uint16_t m_mask;
        SliceMap::iterator m_current;
    };
    // The written or the free slices, through their index.
    class CSpecializedEnum final : public CEnum {
    public:
        CSpecializedEnum(Index& index, Owner owner);
        void restart() override;
        bool next() override;

    private:
        void settle();
        Index& m_index;
        Owner m_owner;
        Index::iterator m_current;
    };

    CBlockBuffer(std::int64_t blockSize, std::int64_t first, std::int64_t count, std::uint16_t state);
    ~CBlockBuffer() override = default;
    CBlockBuffer(const CBlockBuffer&) = delete;
    CBlockBuffer& operator=(const CBlockBuffer&) = delete;

    using IBlockBuffer::allocate;
    using IBlockBuffer::allocateAt;
    using IBlockBuffer::enumerate;
    using IBlockBuffer::findEndBlock;
    using IBlockBuffer::findFirstBlock;
    using IBlockBuffer::freeBlocks;
    using IBlockBuffer::getExtent;
    using IBlockBuffer::mapSource;
    using IBlockBuffer::place;

    std::int64_t getFirstBlock() override;
    std::int64_t getBlockCount() override { return getEndBlock() - getFirstBlock(); }
    std::int64_t getBlockSize() override { return m_blockSize; }
    void read(std::int64_t first, void* buffer, std::int64_t count) override;
    std::int64_t getEndBlock() override;
    void write(std::int64_t first, const void* data, std::int64_t count) override;
    void materialize(std::int64_t first, std::int64_t count) override;
    unsigned char* getBlockData(std::int64_t block) override;
    std::int32_t getBlockState(std::int64_t block) override;
    bool allocateAt(std::int64_t first, std::int64_t count, Owner owner, std::uint16_t state) override;
    std::int64_t place(IBlockSource* source, std::int64_t sourceFirst, std::int64_t count, Owner owner,
                       std::int32_t ignored, std::int64_t lo, std::int64_t hi) override;
    std::int64_t allocate(std::int64_t count, Owner owner, std::uint16_t state, std::int64_t lo,
                          std::int64_t hi) override;
    void freeBlocks(std::int64_t first, std::int64_t count, Owner owner) override;
    void mapSource(IBlockSource* source, std::int64_t sourceFirst, std::int64_t first, std::int64_t count,
                   Owner owner, std::uint16_t state) override;
    IEnum* enumerate(Owner owner, std::uint16_t mask) override;
    std::int64_t findFirstBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) override;
    std::int64_t findEndBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) override;
    std::int64_t getExtent(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) override;
    virtual void reset(std::int64_t first, std::int64_t count, std::uint16_t state);

    // How many slices the buffer is cut into (for tests and measurements).
    std::size_t sliceCount() const { return m_slices.size(); }

private:
    bool inside(std::int64_t first, std::int64_t count);
    SliceMap::iterator sliceContaining(std::int64_t block);
    // Cuts the slices at both ends of the range; the slices [begin, end) then cover it exactly.
    std::pair<SliceMap::iterator, SliceMap::iterator> cut(std::int64_t first, std::int64_t count);
    SliceMap::iterator splitBefore(SliceMap::iterator slice, std::int64_t block);
    void setState(SliceMap::iterator slice, std::uint16_t state);
    void indexSlice(std::int64_t first, SSliceValue* value);
    void unindexSlice(std::int64_t first, const SSliceValue* value);
    void materializeRange(std::pair<SliceMap::iterator, SliceMap::iterator> range);
    bool selected(const SSliceValue& value, Owner owner, std::uint16_t mask) const {
        return (value.state & mask) != 0 && (owner == nullptr || value.owner == owner);
    }

    std::int64_t m_blockSize;
    SliceMap m_slices;
    Index m_written;
    Index m_free;
};

}  // namespace fs
