// Memory block operations that work on any buffer.
#include "zimra/CMemoryBlockBase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CountedRead.h"
#include "zimra/CStreamError.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

void CMemoryBlockBase::reserve(int32_t n) {
    if (capacity < n)
        setCapacity(n);
}

void CMemoryBlockBase::setSize(int32_t n) {
    reserve(n);
    size = n;
}

void CMemoryBlockBase::fill(uint8_t value) {
    makeWritable();
    if (size > 0)
        std::memset(data, value, static_cast<size_t>(size));
}

int32_t CMemoryBlockBase::compare(const IMemoryBlock& other) const {
    const int32_t otherSize = other.getSize();
    if (size != otherSize)
        return size - otherSize;
    if (size == 0)
        return 0;
    const int order = std::memcmp(data, other.getData(), static_cast<size_t>(size));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool CMemoryBlockBase::startsWith(const IMemoryBlock& other) const {
    const int32_t otherSize = other.getSize();
    if (size < otherSize)
        return false;
    return otherSize == 0 || std::memcmp(data, other.getData(), static_cast<size_t>(otherSize)) == 0;
}

void CMemoryBlockBase::remove(int32_t offset, int32_t count) {
    makeWritable();
    std::memmove(data + offset, data + offset + count, static_cast<size_t>(size - offset - count));
    size -= count;
}

void CMemoryBlockBase::append(const IMemoryBlock& other) {
    append(other.getData(), other.getSize());
}

void CMemoryBlockBase::append(const void* source, int32_t n) {
    if (n <= 0)
        return;
    const int32_t oldSize = size;
    const auto* bytes = static_cast<const uint8_t*>(source);
    // Bytes of this very block (appending a block to itself) would be freed by the growth below: take a
    // copy first.
    std::vector<uint8_t> ownBytes;
    if (data && bytes >= data && bytes < data + capacity && oldSize + n > capacity) {
        ownBytes.assign(bytes, bytes + n);
        bytes = ownBytes.data();
    }
    setSize(oldSize + n);
    std::memmove(data + oldSize, bytes, static_cast<size_t>(n));
}

void CMemoryBlockBase::serialize(IDataOutStream& out) const {
    out.writeInt32(size);
    out.writeFully(data, size);
}

bool CMemoryBlockBase::deserialize(IDataInStream& in) {
    const int32_t count = in.readInt32();
    if (count < 0)
        throw CStreamError(String("Invalid size of a memory block in the data stream."));
    // The size comes from the data: the block grows only as the bytes arrive.
    try {
        int32_t filled = 0;
        setSize(std::min(count, detail::kTrustedChunk));
        for (;;) {
            in.readFully(data + filled, size - filled);
            filled = size;
            if (filled == count)
                break;
            setSize(static_cast<int32_t>(std::min<int64_t>(count, 2 * static_cast<int64_t>(filled))));
        }
    } catch (...) {
        setSize(0);
        throw;
    }
    return true;
}

}  // namespace zimra
