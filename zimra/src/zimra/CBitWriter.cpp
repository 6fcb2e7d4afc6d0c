// Appending bit fields in either bit order.
#include "zimra/CBitWriter.h"

#include <algorithm>

#include "zimra/CInvalidArgError.h"
#include "zimra/COutOfmemoryException.h"
#include "zimra/Create.h"

namespace zimra {

CBitWriter::CBitWriter(int32_t bitOrder, int32_t growthStep)
    : bitOrder(bitOrder), buffer(create<CMemoryBlock>()), growthStep(growthStep) {
    if (growthStep < 1)
        throw CInvalidArgError(String("growthStep"), String("CBitWriter"));
}

void CBitWriter::writeReversed(const uint32_t* symbols, int32_t count, int32_t n) {
    if (count <= 0)
        return;
    // Least significant bit first with room for every field: the bytes fill in one pass, the state stays in
    // registers instead of going through memory for each symbol.
    if (bitOrder != 1 && n > 0 && n <= 32) {
        const int64_t position = static_cast<int64_t>(byteIndex) * 8 + 8 - freeBits;
        const int64_t end = position + static_cast<int64_t>(count) * n;
        if (end / 8 + 1 < capacity) {
            const uint64_t mask = (uint64_t{1} << n) - 1;
            int64_t at = position / 8;
            int32_t used = static_cast<int32_t>(position % 8);
            if (n == 8 && used == 0) {
                // Whole bytes on byte boundaries: a reversed copy.
                for (int32_t i = count - 1; i >= 0; --i)
                    data[at++] = static_cast<uint8_t>(symbols[i]);
            } else {
                uint64_t pending = used > 0 ? data[at] : 0;
                for (int32_t i = count - 1; i >= 0; --i) {
                    pending |= (symbols[i] & mask) << used;
                    used += n;
                    while (used >= 8) {
                        data[at++] = static_cast<uint8_t>(pending);
                        pending >>= 8;
                        used -= 8;
                    }
                }
                if (used > 0)
                    data[at] = static_cast<uint8_t>(pending);
            }
            byteIndex = static_cast<int32_t>((end - 1) / 8);
            freeBits = static_cast<int32_t>(8 * (static_cast<int64_t>(byteIndex) + 1) - end);
            highestBitCount = std::max(highestBitCount, end);
            return;
        }
    }
    for (int32_t i = count - 1; i >= 0; --i)
        writeBits(symbols[i], n);
}

void CBitWriter::writeBitsOneByOne(uint64_t value, int32_t n) {
    if (n > 64)
        throw CInvalidArgError(String("n"), String("writeBits"));
    int32_t written = 0;
    while (n > 0) {
        if (freeBits == 0) {
            const int32_t next = byteIndex + 1;
            if (next == buffer->getCapacity()) {
                if (next > INT32_MAX - growthStep)
                    throw COutOfmemoryException(String("A bit writer holds at most 2147483647 bytes."));
                buffer->setSize(next);
                buffer->setCapacity(next + growthStep);
                data = buffer->getData();
                capacity = buffer->getCapacity();
            }
            byteIndex = next;
            freeBits = 8;
            data[byteIndex] = 0;
        }
        const int32_t t = std::min(n, freeBits);
        n -= t;
        uint64_t part;
        int32_t shift;
        if (bitOrder == 1) {
            part = value >> n;
            shift = freeBits - t;
        } else {
            part = value >> written;
            shift = 8 - freeBits;
        }
        data[byteIndex] = static_cast<uint8_t>(data[byteIndex] | ((part & ((1u << t) - 1)) << shift));
        freeBits -= t;
        written += t;
    }
    const int64_t inUse = static_cast<int64_t>(byteIndex) * 8 + 8 - freeBits;
    highestBitCount = std::max(highestBitCount, inUse);
}

}  // namespace zimra
