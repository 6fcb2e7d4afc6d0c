// Fast walks over UTF-8 and UTF-16 text for counting and converting: 16-byte ASCII runs at a time,
// other characters one by one with the same rules as the encodings' lenient forward decoding.
#pragma once

#include <cstdint>
#include <cstring>

#include "zimra/CharCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zimra::detail {

inline bool isAscii16(const uint8_t* p) {
#if defined(__SSE2__)
    return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) == 0;
#else
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    return ((a | b) & 0x8080808080808080ull) == 0;
#endif
}

// Eight UTF-16 units below 0x80.
inline bool isAscii8Units(const uint8_t* p) {
#if defined(__SSE2__)
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
#else
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    return ((a | b) & 0xFF80FF80FF80FF80ull) == 0;
#endif
}

// Calls onAscii16(pointer) for runs of 16 ASCII bytes and onChar(code point) for every other
// character; invalid bytes are skipped one at a time. After a run that is not all ASCII, at least
// 16 bytes are decoded one by one before the next run is tried, so mixed text does not pay for a
// failed vector test per character.
template <class OnAscii16, class OnChar>
inline void scanUtf8(const uint8_t* data, int32_t length, int32_t in, OnAscii16&& onAscii16,
                     OnChar&& onChar) {
    while (in < length) {
        if (length - in >= 16 && isAscii16(data + in)) {
            onAscii16(data + in);
            in += 16;
            continue;
        }
        const int32_t stop = length - in > 16 ? in + 16 : length;
        while (in < stop) {
            const uint8_t lead = data[in];
            if (lead < 0x80) {
                onChar(uint32_t(lead));
                ++in;
                continue;
            }
            // Two- and three-byte forms inline, with the checks of utf8Decode: the shortest form
            // only and no surrogates.
            if (lead < 0xE0) {
                if (lead >= 0xC2 && length - in >= 2 && codec::isContinuationByte(data[in + 1])) {
                    onChar((uint32_t(lead & 0x1F) << 6) | (data[in + 1] & 0x3Fu));
                    in += 2;
                } else {
                    ++in;
                }
                continue;
            }
            if (lead < 0xF0) {
                if (length - in >= 3) {
                    const uint8_t b1 = data[in + 1];
                    const uint8_t b2 = data[in + 2];
                    const uint32_t cp =
                        (uint32_t(lead & 0x0F) << 12) | (uint32_t(b1 & 0x3F) << 6) | (b2 & 0x3Fu);
                    if (codec::isContinuationByte(b1) & codec::isContinuationByte(b2) &
                        (cp >= 0x800u) & ((cp & 0xF800u) != 0xD800u)) {
                        onChar(cp);
                        in += 3;
                        continue;
                    }
                }
                ++in;
                continue;
            }
            uint32_t cp;
            const int32_t next = utf8Decode(cp, data, length, in);
            if (next < 0) {
                ++in;
                continue;
            }
            onChar(cp);
            in = next;
        }
    }
}

// The same over UTF-16: onAscii8(pointer) for runs of 8 units below 0x80; unpaired surrogates
// are skipped one unit at a time.
template <class OnAscii8, class OnChar>
inline void scanUtf16(const uint8_t* data, int32_t length, int32_t in, OnAscii8&& onAscii8,
                      OnChar&& onChar) {
    while (length - in >= 2) {
        if (length - in >= 16 && isAscii8Units(data + in)) {
            onAscii8(data + in);
            in += 16;
            continue;
        }
        const int32_t stop = length - in > 16 ? in + 16 : length;
        while (stop - in >= 2) {
            const uint32_t unit = codec::loadUnit16(data + in);
            if (!codec::isSurrogate(unit)) {
                onChar(unit);
                in += 2;
                continue;
            }
            uint32_t cp;
            const int32_t next = utf16Decode(cp, data, length, in);
            if (next < 0) {
                in += 2;
                continue;
            }
            onChar(cp);
            in = next;
        }
    }
}

}  // namespace zimra::detail
