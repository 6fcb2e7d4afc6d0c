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
