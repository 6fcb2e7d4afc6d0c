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
    void writeBits(uint64_t value, int32_t n) {
        // Least significant bit first with room behind the current byte (the common case of decoders that
        // write a symbol at a time): the field is merged in place.
        if (bitOrder != 1 && n > 0 && n <= 56) {
            const int64_t position = static_cast<int64_t>(byteIndex) * 8 + 8 - freeBits;
            const int64_t first = position / 8;
            if (first + 8 < capacity) {
                uint8_t* at = data + first;
                const int32_t used = static_cast<int32_t>(position % 8);
                uint64_t merged = used > 0 ? at[0] : 0;
                merged |= (value & ((uint64_t{1} << n) - 1)) << used;
                const int32_t touched = (used + n + 7) / 8;
                for (int32_t k = 0; k < touched; ++k)
                    at[k] = static_cast<uint8_t>(merged >> (8 * k));
                const int64_t end = position + n;
                byteIndex = static_cast<int32_t>((end - 1) / 8);
                freeBits = static_cast<int32_t>(8 * (static_cast<int64_t>(byteIndex) + 1) - end);
                if (end > highestBitCount)
                    highestBitCount = end;
                return;
            }
        }
        writeBitsOneByOne(value, n);
    }

    // Appends symbols[count - 1] down to symbols[0], n bits each, as that many writeBits calls would.
    void writeReversed(const uint32_t* symbols, int32_t count, int32_t n);

    // The bytes that hold the bits written.
    int32_t getByteCount() const { return static_cast<int32_t>((highestBitCount + 7) / 8); }
    const uint8_t* getData() const { return buffer->getData(); }

private:
    void writeBitsOneByOne(uint64_t value, int32_t n);

    int32_t bitOrder;
    P<CMemoryBlock> buffer;
    int32_t growthStep;
    uint8_t* data = nullptr;  // the buffer's bytes and capacity, renewed whenever it grows
    int32_t capacity = 0;
    int32_t byteIndex = -1;  // no byte yet
    int32_t freeBits = 0;
    int64_t highestBitCount = 0;
};

}  // namespace zimra
