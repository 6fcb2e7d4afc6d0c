// Appends bit fields to a growing buffer it owns.
#pragma once

#include <cstdint>

#include "zimra/CMemoryBlock.h"
#include "zimra/CObject.h"
#include "zimra/P.h"

namespace zimra {

// Bit order as for CBitReader. The buffer grows by the growth step, never per byte.
class CBitWriter : public CObject {
public:
    CBitWriter(int32_t bitOrder, int32_t growthStep);

    // Appends the n low bits of value (n from 1 to 64; 0 or less writes nothing). More than 64 throw
    // CInvalidArgError.
    void writeBits(uint64_t value, int32_t n);

    // The bytes that hold the bits written.
    int32_t getByteCount() const { return static_cast<int32_t>((highestBitCount + 7) / 8); }
    const uint8_t* getData() const { return buffer->getData(); }

private:
    int32_t bitOrder;
    P<CMemoryBlock> buffer;
    int32_t growthStep;
    int32_t byteIndex = -1;  // no byte yet
    int32_t freeBits = 0;
    int64_t highestBitCount = 0;
};

}  // namespace zimra
