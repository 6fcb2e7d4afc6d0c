// Unsigned integers to and from little-endian bytes, whatever the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zimra::detail {

template <class T>
    requires std::is_unsigned_v<T>
inline T loadLittleEndian(const uint8_t* bytes) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
    return value;
}

template <class T>
    requires std::is_unsigned_v<T>
inline void storeLittleEndian(T value, uint8_t* bytes) {
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace zimra::detail
