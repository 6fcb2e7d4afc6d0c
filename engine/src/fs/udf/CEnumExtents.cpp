// Walking allocation descriptors across allocation extent descriptors.
#include "fs/udf/CEnumExtents.h"

#include "fs/CFilesystemCorrupt.h"

#include <cstring>

namespace fs::udf {

CEnumAllocationDescriptors::CEnumAllocationDescriptors(const unsigned char* area, std::int64_t areaLength,
                                                       std::int32_t nodePartition, std::int64_t blockSize,
                                                       const CPartitionReaders* readers, int type)
    : m_area(area), m_areaLength(areaLength), m_nodePartition(nodePartition), m_blockSize(blockSize),
      m_readers(readers), m_type(type), m_descriptorSize(adSize(type)) {
    reset();
}

void CEnumAllocationDescriptors::reset() {
    m_extentCopy.clear();
    m_extentPlace = {-2, -1};
    m_position = 0;
    m_left = m_areaLength / m_descriptorSize;
    m_followed = 0;
    settle();
}

std::uint32_t CEnumAllocationDescriptors::lengthWord() const {
    if (m_left <= 0)
        return 0;
    return get32(descriptor());
}

bool CEnumAllocationDescriptors::isValid() {
    if (m_left <= 0)
        return false;
    const std::uint32_t word = lengthWord();
    return (word & kLengthMask) != 0 && word < kContinuation;
}

void CEnumAllocationDescriptors::settle() {
    while (m_left > 0 && lengthWord() >= kContinuation && (lengthWord() & kLengthMask) != 0) {
        const unsigned char* d = descriptor();
        std::int32_t part = m_nodePartition;
        std::int64_t block = 0;
        if (m_type == adtype::Extended) {
            block = get32(d + 12);
            part = get16(d + 16);
        } else {
            block = get32(d + 4);
            if (m_type == adtype::Long)
                part = get16(d + 8);
        }
        if (++m_followed > kMaxExtentBlocks)
            throw CFilesystemCorrupt("the allocation extent descriptors run in a loop");
        IBlockSource* reader = m_readers ? m_readers->readerAt(part) : nullptr;
        if (!reader)
            throw CFilesystemCorrupt("an allocation extent descriptor names an unknown partition");
        if (reader->getBlockSize() != m_blockSize)
            throw CFilesystemCorrupt("an allocation extent descriptor lies in a partition of another block size");
        std::vector<unsigned char> copy(static_cast<std::size_t>(m_blockSize));
        reader->read(block, copy.data(), 1);
        const std::int64_t length = get32(copy.data() + 20);
        if (get16(copy.data()) != tagid::AllocationExtent || length > m_blockSize - 24 ||
            !checkTag(copy.data(), static_cast<std::size_t>(length + 24)))
            throw CFilesystemCorrupt("an allocation extent descriptor fails its tag check");
        m_extentCopy = std::move(copy);
        m_extentPlace = {part, block};
        m_position = 0;
        m_left = length / m_descriptorSize;
    }
}

bool CEnumAllocationDescriptors::next() {
    if (m_left > 0) {
        m_position += m_descriptorSize;
        --m_left;
        settle();
    }
    return isValid();
}

std::int32_t CEnumAllocationDescriptors::partition() {
    if (m_left <= 0)
        return m_nodePartition;
    if (m_type == adtype::Long)
        return get16(descriptor() + 8);
    if (m_type == adtype::Extended)
        return get16(descriptor() + 16);
    return m_nodePartition;
}

std::int64_t CEnumAllocationDescriptors::firstBlock() {
    if (m_left <= 0)
        return 0;
    return get32(descriptor() + (m_type == adtype::Extended ? 12 : 4));
}

std::int64_t CEnumAllocationDescriptors::byteLength() {
    if (m_left <= 0)
        return 0;
    if (m_type == adtype::Extended)
        return get32(descriptor() + 4) & kLengthMask;
    return lengthWord() & kLengthMask;
}

EnumPtr makeDescriptorEnumerator(int type, const unsigned char* area, std::int64_t areaLength,
                                 std::int32_t nodePartition, std::int64_t blockSize, const CPartitionReaders* readers,
                                 std::int64_t entryBlock, std::int64_t embeddedOffset) {
    switch (type) {
    case adtype::Short:
        return EnumPtr(new CEnumAllocationShortDescriptors(area, areaLength, nodePartition, blockSize, readers));
    case adtype::Long:
        return EnumPtr(new CEnumAllocationLongDescriptors(area, areaLength, nodePartition, blockSize, readers));
    case adtype::Extended:
        return EnumPtr(new CEnumAllocationExtentedDescriptors(area, areaLength, nodePartition, blockSize, readers));
    case adtype::Embedded:
        return EnumPtr(new CEnumAllocationEmbeddedDescriptors(nodePartition, entryBlock, embeddedOffset, areaLength));
    default:
        throw CFilesystemCorrupt("a node has an unknown kind of allocation descriptors");
    }
}

}  // namespace fs::udf
