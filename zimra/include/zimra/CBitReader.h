// Reads bit fields of up to 32 bits from a byte buffer it does not own.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"

namespace zimra {

// Bit order 1: most significant bit first (a field's first bit is its most significant); any other value:
// least significant bit first. The caller keeps the buffer alive.
class CBitReader : public CObject {
public:
    CBitReader(const uint8_t* data, int32_t size, int32_t bitOrder, int64_t startBit = 0);

    // Re-points the reader; a negative start or size counts as 0.
    void reset(const uint8_t* data, int32_t size, int32_t bitOrder, int64_t startBit = 0);

    // The bits consumed since the first bit of the buffer.
    int64_t getBitPosition() const { return static_cast<int64_t>(byteIndex) * 8 + 8 - bitsLeft; }

    // The next n bits (0 to 32); n <= 0 gives 0 and consumes nothing. More bits than remain throw
    // CEndOfStreamError and consume nothing; more than 32 throw CInvalidArgError.
    uint32_t readBits(int32_t n);

private:
    int32_t bitOrder = 1;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    int64_t byteIndex = 0;
    int32_t bitsLeft = 8;  // 1 to 8; 8 means the byte is untouched
};

}  // namespace zimra
