// The loops the character encodings share, instantiated with each encoding's inline codec so that
// a bulk call costs one virtual dispatch and no more.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>

namespace zimra::encoding_loops {

using DecodeFn = int32_t (*)(uint32_t&, const uint8_t*, int32_t, int32_t);

template <DecodeFn DecodeNextValid>
inline int32_t decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count, const uint8_t* data,
                           int32_t length, int32_t position, int32_t* starts) {
    int32_t i = 0;
    for (; i < maxCount; ++i) {
        if (starts)
            starts[i] = position;
        const int32_t next = DecodeNextValid(cps[i], data, length, position);
        if (next < 0)
            break;
        position = next;
    }
    count = i;
    return position;
}

template <DecodeFn DecodePrevValid>
inline int32_t decodeCharsBackward(uint32_t* cps, int32_t maxCount, int32_t& count,
                                   const uint8_t* data, int32_t length, int32_t position,
                                   int32_t* starts) {
    int32_t i = 0;
    while (i < maxCount) {
        const int32_t start = DecodePrevValid(cps[i], data, length, position);
        if (start < 0)
            break;
        if (starts)
            starts[i] = start;
        ++i;
        position = start;
    }
    count = i;
    return position;
}

// Byte length of a text ended by a zero unit of UnitBytes bytes; -1 when it is too long for a
// string's 32-bit length.
template <int UnitBytes>
inline int32_t terminatedLength(const uint8_t* text) {
    size_t bytes;
    if constexpr (UnitBytes == 1) {
        bytes = std::strlen(reinterpret_cast<const char*>(text));
    } else {
        static_assert(UnitBytes == 2 || UnitBytes == 4);
        bytes = 0;
        for (;;) {
            uint32_t unit = 0;
            std::memcpy(&unit, text + bytes, UnitBytes);
            if (unit == 0)
                break;
            bytes += UnitBytes;
        }
    }
    return bytes > size_t(INT32_MAX) ? -1 : static_cast<int32_t>(bytes);
}

}  // namespace zimra::encoding_loops
