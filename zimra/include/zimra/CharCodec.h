// Raw codec routines on byte buffers, beneath the character encodings.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zimra {

// Buffers are bytes; positions and lengths are signed 32-bit byte offsets; -1 means none. Multi-byte
// units are little-endian, the byte order of every supported machine, and are read with memcpy so
// that buffers need no alignment. No routine allocates or throws.
static_assert(std::endian::native == std::endian::little, "the codecs read units in host order");

namespace codec {

inline uint32_t loadUnit16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void storeUnit16(uint8_t* p, uint32_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    std::memcpy(p, &u, 2);
}
inline uint32_t loadUnit32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void storeUnit32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

inline bool isHighSurrogate(uint32_t u) { return (u & 0xFFFFFC00u) == 0xD800u; }
inline bool isLowSurrogate(uint32_t u) { return (u & 0xFFFFFC00u) == 0xDC00u; }
inline bool isSurrogate(uint32_t u) { return (u & 0xFFFFF800u) == 0xD800u; }
inline uint32_t combineSurrogates(uint32_t high, uint32_t low) {
    return 0x10000u + ((high - 0xD800u) << 10) + (low - 0xDC00u);
}
inline bool isContinuationByte(uint8_t b) { return (b & 0xC0) == 0x80; }

// Units start at multiples of their size from the buffer's start. A backward walk from the end of
// a buffer whose length is no whole number of units starts at the last whole unit, so that it
// reads the same units as a forward walk, which ignores the cut-off bytes.
inline int32_t alignDown(int32_t position, int32_t unit) {
    return position < 0 ? position : position - position % unit;
}

}  // namespace codec

// ---------------------------------------------------------------------------------------------
// UTF-16

// The character that starts exactly at the position: position + 2 or + 4, -1 for an unpaired
// surrogate or a unit cut off by the length.
inline int32_t utf16Decode(uint32_t& cp, const uint8_t* data, int32_t length, int32_t position) {
    if (length - position < 2)
        return -1;
    const uint32_t unit = codec::loadUnit16(data + position);
    if (!codec::isSurrogate(unit)) {
        cp = unit;
        return position + 2;
    }
    if (!codec::isHighSurrogate(unit) || length - position < 4)
        return -1;
    const uint32_t low = codec::loadUnit16(data + position + 2);
    if (!codec::isLowSurrogate(low))
        return -1;
    cp = codec::combineSurrogates(unit, low);
    return position + 4;
}

// The nearest character before the position that decodes, stepping back over unpaired surrogates.
inline int32_t utf16DecodePrevValid(uint32_t& cp, const uint8_t* data, int32_t length,
                                    int32_t position) {
    for (int32_t i = codec::alignDown(position, 2) - 2; i >= 0; i -= 2) {
        const uint32_t unit = codec::loadUnit16(data + i);
        if (codec::isLowSurrogate(unit)) {
            if (i >= 2) {
                const uint32_t high = codec::loadUnit16(data + i - 2);
                if (codec::isHighSurrogate(high)) {
                    cp = codec::combineSurrogates(high, unit);
                    return i - 2;
                }
            }
            continue;
        }
        if (codec::isHighSurrogate(unit)) {
            if (length - i >= 4) {
                const uint32_t low = codec::loadUnit16(data + i + 2);
                if (codec::isLowSurrogate(low)) {
                    cp = codec::combineSurrogates(unit, low);
                    return i;
                }
            }
            continue;
        }
        cp = unit;
        return i;
    }
    return -1;
}

// The character that ends exactly at the position. An unpaired high surrogate there decodes to its
// own value, so that backward walks never stall on one.
inline int32_t utf16DecodePrev(uint32_t& cp, const uint8_t* data, int32_t /*length*/,
                               int32_t position) {
    position = codec::alignDown(position, 2);
    if (position < 2)
        return -1;
    const uint32_t unit = codec::loadUnit16(data + position - 2);
    if (!codec::isLowSurrogate(unit)) {
        cp = unit;
        return position - 2;
    }
    if (position < 4)
        return -1;
    const uint32_t high = codec::loadUnit16(data + position - 4);
    if (!codec::isHighSurrogate(high))
        return -1;
    cp = codec::combineSurrogates(high, unit);
    return position - 4;
}

inline int32_t utf16Encode(uint32_t cp, uint8_t* buffer, int32_t capacity, int32_t position) {
    if (cp > 0x10FFFFu || codec::isSurrogate(cp))
        return position;
    if (cp >= 0x10000u) {
        if (capacity - position < 4)
            return position;
        const uint32_t v = cp - 0x10000u;
        codec::storeUnit16(buffer + position, 0xD800u | (v >> 10));
        codec::storeUnit16(buffer + position + 2, 0xDC00u | (cp & 0x3FFu));
        return position + 4;
    }
    if (capacity - position < 2)
        return position;
    codec::storeUnit16(buffer + position, cp);
    return position + 2;
}

inline int32_t utf16FindPrevCharStart(const uint8_t* data, int32_t /*length*/, int32_t position) {
    for (int32_t i = codec::alignDown(position, 2) - 2; i >= 0; i -= 2) {
        const uint32_t unit = codec::loadUnit16(data + i);
        if (!codec::isLowSurrogate(unit))
            return i;
        if (i >= 2 && codec::isHighSurrogate(codec::loadUnit16(data + i - 2)))
            return i - 2;
    }
    return -1;
}

inline int32_t utf16EncodedLength(uint32_t cp) {
    if (cp > 0x10FFFFu || codec::isSurrogate(cp))
        return 0;
    return cp >= 0x10000u ? 4 : 2;
}

inline int32_t utf16CharLength(const uint8_t* data, int32_t length, int32_t position) {
    uint32_t cp;
    const int32_t end = utf16Decode(cp, data, length, position);
    return end < 0 ? -1 : end - position;
}

inline int32_t utf16FindNextCharStart(const uint8_t* data, int32_t length, int32_t position) {
    uint32_t cp;
    for (int32_t i = position; length - i >= 2; i += 2) {
        if (utf16Decode(cp, data, length, i) >= 0)
            return i;
    }
    return -1;
}

inline int32_t utf16DecodeNextValid(uint32_t& cp, const uint8_t* data, int32_t length,
                                    int32_t position) {
    for (int32_t i = position; length - i >= 2; i += 2) {
        const int32_t end = utf16Decode(cp, data, length, i);
        if (end >= 0)
            return end;
    }
    return -1;
}

inline int32_t utf16CharOffset(const uint8_t* data, int32_t length, int32_t n) {
    int32_t position = 0;
    uint32_t cp;
    for (int32_t k = 0; k < n; ++k) {
        position = utf16DecodeNextValid(cp, data, length, position);
        if (position < 0)
            return -1;
    }
    return position;
}

// ---------------------------------------------------------------------------------------------
// UTF-8

// Strict decode of the character that starts exactly at the position (RFC 3629): overlong forms,
// encoded surrogates and values above 0x10FFFF are rejected, so that no byte sequence other than
// the shortest one can smuggle a character such as '/' or NUL past a byte-level check.
inline int32_t utf8Decode(uint32_t& cp, const uint8_t* data, int32_t length, int32_t position) {
    const int32_t left = length - position;
    if (left < 1)
        return -1;
    const uint8_t lead = data[position];
    if (lead < 0x80) {
        cp = lead;
        return position + 1;
    }
    if (lead < 0xC2)
        return -1;  // a continuation byte, or the overlong leads C0 and C1
    if (lead < 0xE0) {
        if (left < 2 || !codec::isContinuationByte(data[position + 1]))
            return -1;
        cp = (uint32_t(lead & 0x1F) << 6) | (data[position + 1] & 0x3F);
        return position + 2;
    }
    if (lead < 0xF0) {
        if (left < 3)
            return -1;
        const uint8_t b1 = data[position + 1];
        const uint8_t b2 = data[position + 2];
        // E0 needs A0..BF next (shorter forms are overlong); ED needs 80..9F (surrogates).
        const uint8_t min = lead == 0xE0 ? 0xA0 : 0x80;
        const uint8_t max = lead == 0xED ? 0x9F : 0xBF;
        if (b1 < min || b1 > max || !codec::isContinuationByte(b2))
            return -1;
        cp = (uint32_t(lead & 0x0F) << 12) | (uint32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
        return position + 3;
    }
    if (lead < 0xF5) {
        if (left < 4)
            return -1;
        const uint8_t b1 = data[position + 1];
        const uint8_t b2 = data[position + 2];
        const uint8_t b3 = data[position + 3];
        // F0 needs 90..BF next (shorter forms are overlong); F4 needs 80..8F (above 0x10FFFF).
        const uint8_t min = lead == 0xF0 ? 0x90 : 0x80;
        const uint8_t max = lead == 0xF4 ? 0x8F : 0xBF;
        if (b1 < min || b1 > max || !codec::isContinuationByte(b2) ||
            !codec::isContinuationByte(b3))
            return -1;
        cp = (uint32_t(lead & 0x07) << 18) | (uint32_t(b1 & 0x3F) << 12) |
             (uint32_t(b2 & 0x3F) << 6) | (b3 & 0x3F);
        return position + 4;
    }
    return -1;
}

inline int32_t utf8DecodeNextValid(uint32_t& cp, const uint8_t* data, int32_t length,
                                   int32_t position) {
    for (int32_t i = position; i < length; ++i) {
        const int32_t end = utf8Decode(cp, data, length, i);
        if (end >= 0)
            return end;
    }
    return -1;
}

// The nearest character before the position that decodes using only bytes before the position.
inline int32_t utf8DecodePrevValid(uint32_t& cp, const uint8_t* data, int32_t /*length*/,
                                   int32_t position) {
    for (int32_t i = position - 1; i >= 0; --i) {
        const uint8_t b = data[i];
        if (b < 0x80) {
            cp = b;
            return i;
        }
        if (b >= 0xC0 && utf8Decode(cp, data, position, i) >= 0)
            return i;
    }
    return -1;
}

// The character that ends exactly at the position. A character is at most four bytes long, so the
// walk back over continuation bytes never needs to go further than that.
inline int32_t utf8DecodePrev(uint32_t& cp, const uint8_t* data, int32_t length,
                              int32_t position) {
    const int32_t limit = position - 4 < 0 ? 0 : position - 4;
    int32_t i = position - 1;
    while (i >= limit && codec::isContinuationByte(data[i]))
        --i;
    if (i < limit)
        return -1;
    const uint8_t b = data[i];
    if (b < 0x80) {
        if (i != position - 1)
            return -1;
        cp = b;
        return i;
    }
    return utf8Decode(cp, data, length, i) == position ? i : -1;
}

inline int32_t utf8EncodedLength(uint32_t cp) {
    if (cp < 0x80u)
        return 1;
    if (cp < 0x800u)
        return 2;
    if (cp <= 0xFFFFu)
        return codec::isSurrogate(cp) ? 0 : 3;
    return cp <= 0x10FFFFu ? 4 : 0;
}

// Surrogate code points are not written: their bytes would not be UTF-8.
inline int32_t utf8Encode(uint32_t cp, uint8_t* buffer, int32_t capacity, int32_t position) {
    const int32_t n = utf8EncodedLength(cp);
    if (n == 0 || capacity - position < n)
        return position;
    uint8_t* out = buffer + position;
    switch (n) {
    case 1:
        out[0] = static_cast<uint8_t>(cp);
        break;
    case 2:
        out[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    case 3:
        out[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    default:
        out[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
        out[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    }
    return position + n;
}

inline int32_t utf8FindPrevCharStart(const uint8_t* data, int32_t length, int32_t position) {
    uint32_t cp;
    return utf8DecodePrevValid(cp, data, length, position);
}

inline int32_t utf8CharLength(const uint8_t* data, int32_t length, int32_t position) {
    uint32_t cp;
    const int32_t end = utf8Decode(cp, data, length, position);
    return end < 0 ? -1 : end - position;
}

inline int32_t utf8FindNextCharStart(const uint8_t* data, int32_t length, int32_t position) {
    uint32_t cp;
    for (int32_t i = position; i < length; ++i) {
        if (utf8Decode(cp, data, length, i) >= 0)
            return i;
    }
    return -1;
}

inline int32_t utf8CharOffset(const uint8_t* data, int32_t length, int32_t n) {
    int32_t position = 0;
    uint32_t cp;
    for (int32_t k = 0; k < n; ++k) {
        position = utf8DecodeNextValid(cp, data, length, position);
        if (position < 0)
            return -1;
    }
    return position;
}

// ---------------------------------------------------------------------------------------------
// UTF-32 and Latin-1: fixed-width units, every unit a character.

inline int32_t utf32DecodeNextValid(uint32_t& cp, const uint8_t* data, int32_t length,
                                    int32_t position) {
    if (length - position < 4)
        return -1;
    cp = codec::loadUnit32(data + position);
    return position + 4;
}

inline int32_t utf32DecodePrevValid(uint32_t& cp, const uint8_t* data, int32_t /*length*/,
                                    int32_t position) {
    position = codec::alignDown(position, 4);
    if (position < 4)
        return -1;
    cp = codec::loadUnit32(data + position - 4);
    return position - 4;
}

inline int32_t utf32Encode(uint32_t cp, uint8_t* buffer, int32_t capacity, int32_t position) {
    if (capacity - position < 4)
        return position;
    codec::storeUnit32(buffer + position, cp);
    return position + 4;
}

inline int32_t utf32EncodedLength(uint32_t) { return 4; }

inline int32_t latin1DecodeNextValid(uint32_t& cp, const uint8_t* data, int32_t length,
                                     int32_t position) {
    if (position >= length)
        return -1;
    cp = data[position];
    return position + 1;
}

inline int32_t latin1DecodePrevValid(uint32_t& cp, const uint8_t* data, int32_t /*length*/,
                                     int32_t position) {
    if (position <= 0)
        return -1;
    cp = data[position - 1];
    return position - 1;
}

// Code points from U+0100 up have no byte of their own and become '?'.
inline int32_t latin1Encode(uint32_t cp, uint8_t* buffer, int32_t capacity, int32_t position) {
    if (capacity - position < 1)
        return position;
    buffer[position] = cp < 256 ? static_cast<uint8_t>(cp) : uint8_t('?');
    return position + 1;
}

inline int32_t latin1EncodedLength(uint32_t) { return 1; }

// ---------------------------------------------------------------------------------------------
// Code page: a fixed Windows-1252 table both ways, the same on every machine and in every locale.

namespace codec {
// Bytes 0x80..0x9F; the five bytes Windows-1252 leaves undefined map to the C1 controls of the same
// value, as the Windows conversion does, so every byte survives a round trip.
inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte for a code point, -1 when the code page has none.
inline int32_t windows1252FromCodePoint(uint32_t cp) {
    if (cp < 0x80u || (cp >= 0xA0u && cp <= 0xFFu))
        return static_cast<int32_t>(cp);
    if (cp < 0xA0u)
        return kWindows1252High[cp - 0x80u] == cp ? static_cast<int32_t>(cp) : -1;
    for (int32_t k = 0; k < 32; ++k) {
        if (kWindows1252High[k] == cp)
            return 0x80 + k;
    }
    return -1;
}
}  // namespace codec

// The UTF-16 unit of one code-page byte.
inline char16_t ansiByteToUnit(uint8_t byte) {
    return (byte & 0xE0) == 0x80 ? codec::kWindows1252High[byte - 0x80] : char16_t(byte);
}

inline int32_t codePageDecodeNextValid(uint32_t& cp, const uint8_t* data, int32_t length,
                                       int32_t position) {
    if (position >= length)
        return -1;
    cp = ansiByteToUnit(data[position]);
    return position + 1;
}

inline int32_t codePageDecode(uint32_t& cp, const uint8_t* data, int32_t length,
                              int32_t position) {
    return codePageDecodeNextValid(cp, data, length, position);
}

inline int32_t codePageEncode(uint32_t cp, uint8_t* buffer, int32_t capacity, int32_t position) {
    const int32_t byte = codec::windows1252FromCodePoint(cp);
    if (byte < 0 || capacity - position < 1)
        return position;
    buffer[position] = static_cast<uint8_t>(byte);
    return position + 1;
}

inline int32_t codePageEncodedLength(uint32_t cp) {
    return codec::windows1252FromCodePoint(cp) < 0 ? 0 : 1;
}

inline int32_t codePageCharLength(const uint8_t* /*data*/, int32_t length, int32_t position) {
    return position < length ? 1 : -1;
}

inline int32_t codePageFindNextCharStart(const uint8_t* /*data*/, int32_t length,
                                         int32_t position) {
    return position < length ? position : -1;
}

inline int32_t codePageCharOffset(const uint8_t* /*data*/, int32_t length, int32_t n) {
    if (n <= 0)
        return 0;
    return n <= length ? n : -1;
}

}  // namespace zimra
