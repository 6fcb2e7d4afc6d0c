// The little-endian 64-bit fields of chunk headers, shared by the chunk stream and its iterator.
#pragma once

#include <cstdint>

namespace chf::headerbytes {

inline std::uint64_t getUint64(const unsigned char* in) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

inline void putUint64(unsigned char* out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace chf::headerbytes
