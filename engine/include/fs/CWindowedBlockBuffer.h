// A view of part of another block buffer, renumbered from 0; searches stay inside the view.
#pragma once

#include "fs/IBlockBuffer.h"

namespace fs {

class CWindowedBlockBuffer final : public IBlockBuffer {
public:
    class CWindowedEnum final : public IEnum {
    public:
        CWindowedEnum(IEnum* inner, std::int64_t windowStart, std::int64_t windowEnd);
        ~CWindowedEnum() override { delete m_inner; }
        std::int64_t getFirstBlock() override { return m_first; }
        std::int64_t getBlockCount() override { return m_count; }
        std::uint16_t getState() override { return m_state; }
        Owner getOwner() override { return m_owner; }
        bool isValid() override { return m_valid; }
        void restart() override;
        bool next() override;

    private:
        void position();
        bool m_valid = false;
        std::int64_t m_first = 0;
        std::int64_t m_count = 0;
        std::uint16_t m_state = 0;
        Owner m_owner = nullptr;
        IEnum* m_inner;
        std::int64_t m_windowStart;
        std::int64_t m_windowEnd;
    };

    // `parent` must outlive the window.
    CWindowedBlockBuffer(IBlockBuffer* parent, std::int64_t offset, std::int64_t size)
        : m_parent(parent), m_offset(offset), m_size(size) {}

    using IBlockBuffer::allocate;
    using IBlockBuffer::allocateAt;
    using IBlockBuffer::enumerate;
    using IBlockBuffer::findEndBlock;
    using IBlockBuffer::findFirstBlock;
    using IBlockBuffer::freeBlocks;
    using IBlockBuffer::getExtent;
    using IBlockBuffer::mapSource;
    using IBlockBuffer::place;

    // The bounds are answered in the parent's numbering.
    std::int64_t getFirstBlock() override { return m_offset; }
    std::int64_t getBlockCount() override { return m_size; }
    std::int64_t getEndBlock() override { return m_offset + m_size; }
    std::int64_t getBlockSize() override { return m_parent->getBlockSize(); }
    void read(std::int64_t first, void* buffer, std::int64_t count) override {
        if (count != 0)
            m_parent->read(first + m_offset, buffer, count);
    }
    void write(std::int64_t first, const void* data, std::int64_t count) override {
        if (count != 0)
            m_parent->write(first + m_offset, data, count);
    }
    void materialize(std::int64_t first, std::int64_t count) override { m_parent->materialize(first + m_offset, count); }
    unsigned char* getBlockData(std::int64_t block) override { return m_parent->getBlockData(block + m_offset); }
    std::int32_t getBlockState(std::int64_t block) override { return m_parent->getBlockState(block + m_offset); }
    bool allocateAt(std::int64_t first, std::int64_t count, Owner owner, std::uint16_t state) override {
        return m_parent->allocateAt(first + m_offset, count, owner, state);
    }
    void freeBlocks(std::int64_t first, std::int64_t count, Owner owner) override {
        m_parent->freeBlocks(first + m_offset, count, owner);
    }
    void mapSource(IBlockSource* source, std::int64_t sourceFirst, std::int64_t first, std::int64_t count, Owner owner,
                   std::uint16_t state) override {
        m_parent->mapSource(source, sourceFirst, first + m_offset, count, owner, state);
    }
    std::int64_t place(IBlockSource* source, std::int64_t sourceFirst, std::int64_t count, Owner owner,
                       std::int32_t ignored, std::int64_t lo, std::int64_t hi) override;
    std::int64_t allocate(std::int64_t count, Owner owner, std::uint16_t state, std::int64_t lo,
                          std::int64_t hi) override;
    IEnum* enumerate(Owner owner, std::uint16_t mask) override;
    std::int64_t findFirstBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) override;
    std::int64_t findEndBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) override;
    std::int64_t getExtent(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) override;

    IBlockBuffer* parent() const { return m_parent; }

private:
    std::int64_t lowBound(std::int64_t lo) const { return lo == -1 ? m_offset : m_offset + lo; }
    std::int64_t highBound(std::int64_t hi) const { return hi == -1 ? m_offset + m_size : m_offset + hi; }

    IBlockBuffer* m_parent;
    std::int64_t m_offset;
    std::int64_t m_size;
};

}  // namespace fs
