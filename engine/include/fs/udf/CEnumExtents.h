// Walking the extents of a UDF node: a plain list, or the node's allocation descriptors with the
// allocation extent descriptors they continue in.
#pragma once

#include "fs/udf/UdfFormat.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace fs::udf {

struct ExtentRecord {
    std::int32_t partition = 0;
    std::int64_t firstBlock = 0;
    std::int64_t byteLength = 0;
    std::int64_t blockCount = 0;
    std::int64_t offset = 0;  // of the data in the first block
};

class CEnumExtents {
public:
    virtual CEnumExtents* clone() const = 0;
    virtual void reset() = 0;
    virtual void release() { delete this; }
    virtual bool isValid() = 0;
    virtual bool next() = 0;
    virtual std::int32_t partition() = 0;
    virtual std::int64_t firstBlock() = 0;
    virtual std::int64_t endBlock() { return firstBlock() + blockCount(); }
    virtual std::int64_t offset() = 0;
    virtual std::int64_t byteLength() = 0;
    virtual std::int64_t blockCount() = 0;
    // The allocation extent descriptor being walked, if any.
    virtual const unsigned char* extentBlock() { return nullptr; }
    virtual std::pair<std::int32_t, std::int64_t> current() { return {partition(), firstBlock()}; }
    // The extent type of the current extent: 0 recorded, 1 allocated only, 2 neither (reads as zeros).
    virtual int extentType() { return 0; }
    virtual ~CEnumExtents() = default;
};

// Deletes an enumerator through release().
struct EnumRelease {
    void operator()(CEnumExtents* e) const {
        if (e)
            e->release();
    }
};
using EnumPtr = std::unique_ptr<CEnumExtents, EnumRelease>;

class CEnumExtentsVector final : public CEnumExtents {
public:
    CEnumExtentsVector() = default;
    explicit CEnumExtentsVector(std::vector<ExtentRecord> extents) : m_extents(std::move(extents)) {}
    CEnumExtents* clone() const override { return new CEnumExtentsVector(*this); }
    void reset() override { m_cursor = 0; }
    bool isValid() override { return m_cursor < m_extents.size(); }
    bool next() override {
        if (m_cursor < m_extents.size())
            ++m_cursor;
        return isValid();
    }
    std::int32_t partition() override { return at().partition; }
    std::int64_t firstBlock() override { return at().firstBlock; }
    std::int64_t offset() override { return at().offset; }
    std::int64_t byteLength() override { return at().byteLength; }
    std::int64_t blockCount() override { return at().blockCount; }

    void append(const ExtentRecord& record) { m_extents.push_back(record); }
    const std::vector<ExtentRecord>& extents() const { return m_extents; }

private:
    const ExtentRecord& at() const {
        static const ExtentRecord kNone{};
        return m_cursor < m_extents.size() ? m_extents[m_cursor] : kNone;
    }
    std::vector<ExtentRecord> m_extents;
    std::size_t m_cursor = 0;
};

// The descriptors in a node's own area, then in every allocation extent descriptor they continue
// in, read through the partition readers and checked by their tag.
class CEnumAllocationDescriptors : public CEnumExtents {
public:
    // How many allocation extent descriptors one walk follows at most: a chain that loops ends.
    static constexpr std::int32_t kMaxExtentBlocks = 1 << 16;

    CEnumAllocationDescriptors(const unsigned char* area, std::int64_t areaLength, std::int32_t nodePartition,
                               std::int64_t blockSize, const CPartitionReaders* readers, int type);
    void reset() override;
    bool isValid() override;
    bool next() override;
    std::int32_t partition() override;
    std::int64_t firstBlock() override;
    std::int64_t offset() override { return 0; }
    std::int64_t byteLength() override;
    std::int64_t blockCount() override { return (byteLength() + m_blockSize - 1) / m_blockSize; }
    const unsigned char* extentBlock() override { return m_extentCopy.empty() ? nullptr : m_extentCopy.data(); }
    // Where the current allocation extent descriptor lies; partition -2 while in the node's own area.
    std::pair<std::int32_t, std::int64_t> extentPlace() const { return m_extentPlace; }
    int extentType() override { return static_cast<int>(lengthWord() >> 30); }

protected:
    const unsigned char* descriptor() const {
        return (m_extentCopy.empty() ? m_area : m_extentCopy.data() + 24) + m_position;
    }
    std::uint32_t lengthWord() const;
    // Follows continuation descriptors until a data descriptor or the end.
    void settle();

    const unsigned char* m_area;
    std::int64_t m_areaLength;
    std::int32_t m_nodePartition;
    std::int64_t m_blockSize;
    const CPartitionReaders* m_readers;
    int m_type;
    std::int64_t m_descriptorSize;
    std::int64_t m_position = 0;  // of the current descriptor in its container's area
    std::int64_t m_left = 0;
    std::pair<std::int32_t, std::int64_t> m_extentPlace{-2, -1};
    std::vector<unsigned char> m_extentCopy;
    std::int32_t m_followed = 0;
};

template <int Type>
class CEnumAllocationDescriptorsBase : public CEnumAllocationDescriptors {
public:
    CEnumAllocationDescriptorsBase(const unsigned char* area, std::int64_t areaLength, std::int32_t nodePartition,
                                   std::int64_t blockSize, const CPartitionReaders* readers)
        : CEnumAllocationDescriptors(area, areaLength, nodePartition, blockSize, readers, Type) {}
    CEnumExtents* clone() const override { return new CEnumAllocationDescriptorsBase(*this); }
};
using CEnumAllocationShortDescriptors = CEnumAllocationDescriptorsBase<adtype::Short>;
using CEnumAllocationLongDescriptors = CEnumAllocationDescriptorsBase<adtype::Long>;
using CEnumAllocationExtentedDescriptors = CEnumAllocationDescriptorsBase<adtype::Extended>;

// Data stored in the entry itself: one extent inside the entry's block.
class CEnumAllocationEmbeddedDescriptors final : public CEnumExtents {
public:
    CEnumAllocationEmbeddedDescriptors(std::int32_t partition, std::int64_t block, std::int64_t offset,
                                       std::int64_t length)
        : m_record{partition, block, length, 1, offset} {}
    CEnumExtents* clone() const override { return new CEnumAllocationEmbeddedDescriptors(*this); }
    void reset() override { m_valid = true; }
    bool isValid() override { return m_valid; }
    bool next() override { return m_valid = false; }
    std::int32_t partition() override { return m_record.partition; }
    std::int64_t firstBlock() override { return m_record.firstBlock; }
    std::int64_t offset() override { return m_record.offset; }
    std::int64_t byteLength() override { return m_record.byteLength; }
    std::int64_t blockCount() override { return 1; }

private:
    ExtentRecord m_record;
    bool m_valid = true;
};

// The enumerator for a node's descriptor type; types 4 and above throw CFilesystemCorrupt.
EnumPtr makeDescriptorEnumerator(int type, const unsigned char* area, std::int64_t areaLength,
                                 std::int32_t nodePartition, std::int64_t blockSize, const CPartitionReaders* readers,
                                 std::int64_t entryBlock, std::int64_t embeddedOffset);

}  // namespace fs::udf
