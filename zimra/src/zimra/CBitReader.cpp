// Reading bit fields in either bit order.
#include "zimra/CBitReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CInvalidArgError.h"

namespace zimra {

CBitReader::CBitReader(const uint8_t* data, int32_t size, int32_t bitOrder, int64_t startBit) {
    reset(data, size, bitOrder, startBit);
}

void CBitReader::reset(const uint8_t* newData, int32_t newSize, int32_t newBitOrder, int64_t startBit) {
    data = newData;
    size = std::max(newSize, 0);
    bitOrder = newBitOrder;
    startBit = std::max<int64_t>(startBit, 0);
    byteIndex = startBit / 8;
    bitsLeft = static_cast<int32_t>(8 - startBit % 8);
}

uint32_t CBitReader::readBits(int32_t n) {
    if (n > 32)
        throw CInvalidArgError(String("n"), String("readBits"));
    // Least significant bit first with eight bytes at hand: the field comes out of one 64-bit window.
    if (bitOrder != 1 && n > 0 && byteIndex + 8 <= size) {
        uint64_t window;
        std::memcpy(&window, data + byteIndex, sizeof window);
        if constexpr (std::endian::native == std::endian::big)
            window = __builtin_bswap64(window);
        const int32_t used = 8 - bitsLeft;
        const uint32_t result = static_cast<uint32_t>((window >> used) & ((uint64_t{1} << n) - 1));
        const int64_t end = byteIndex * 8 + used + n;
        byteIndex = end / 8;
        bitsLeft = static_cast<int32_t>(8 - end % 8);
        return result;
    }
    const int64_t available = (static_cast<int64_t>(size) - byteIndex - 1) * 8 + bitsLeft;
    if (n > available)
        throw CEndOfStreamError();
    if (n <= 0)
        return 0;
    uint64_t result = 0;
    int32_t taken = 0;
    while (n > 0) {
        const int32_t t = std::min(n, bitsLeft);
        const uint32_t b = data[byteIndex];
        const uint32_t mask = (1u << t) - 1;
        if (bitOrder == 1) {
            result = (result << t) | ((b >> (bitsLeft - t)) & mask);
        } else {
            result |= static_cast<uint64_t>((b >> (8 - bitsLeft)) & mask) << taken;
        }
        taken += t;
        bitsLeft -= t;
        n -= t;
        if (bitsLeft == 0) {
            ++byteIndex;
            bitsLeft = 8;
        }
    }
    return static_cast<uint32_t>(result);
}

}  // namespace zimra
