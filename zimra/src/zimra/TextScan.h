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

// Decodes the characters that start before stop (the last may end after it), calling onChar for
// each; invalid bytes are skipped one at a time. Leaves in after the last byte it consumed.
template <class OnChar>
inline void scanUtf8Range(const uint8_t* data, int32_t length, int32_t& in, int32_t stop,
                          OnChar&& onChar) {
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
                if (codec::isContinuationByte(b1) && codec::isContinuationByte(b2) &&
                    cp >= 0x800u && (cp & 0xF800u) != 0xD800u) {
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
        scanUtf8Range(data, length, in, stop, onChar);
    }
}

#if defined(__SSE2__)
namespace simd {

inline __m128i atLeast(__m128i x, uint8_t bound) {
    return _mm_cmpeq_epi8(_mm_max_epu8(x, _mm_set1_epi8(static_cast<char>(bound))), x);
}
inline __m128i atMost(__m128i x, uint8_t bound) {
    return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(bound))), x);
}
inline __m128i equals(__m128i x, uint8_t value) {
    return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(value)));
}

}  // namespace simd

// Checks the 16 bytes at p (p - 3 must be readable) as the continuation of the bytes before them:
// each byte is a continuation byte exactly where a lead byte up to three places back asks for
// one, no byte is a lead that cannot start a character (C0, C1, F5..FF), and the second byte
// after E0, ED, F0 and F4 keeps to the shortest form, away from surrogates and below 0x110000.
// On success gives the number of bytes that start a character. A sequence that the last bytes
// begin is finished by the next window.
inline bool countValidUtf8Window(const uint8_t* p, int32_t& starts) {
    const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
    const __m128i p2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 2));
    const __m128i p3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 3));
    const __m128i continuation = _mm_cmpeq_epi8(_mm_and_si128(c0, _mm_set1_epi8(char(0xC0))),
                                                 _mm_set1_epi8(char(0x80)));
    const __m128i required = _mm_or_si128(
        _mm_or_si128(simd::atLeast(p1, 0xC0), simd::atLeast(p2, 0xE0)), simd::atLeast(p3, 0xF0));
    __m128i bad = _mm_xor_si128(required, continuation);
    const __m128i badLead = _mm_or_si128(
        _mm_and_si128(simd::atLeast(c0, 0xC0), simd::atMost(c0, 0xC1)), simd::atLeast(c0, 0xF5));
    const __m128i badSecond = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(simd::equals(p1, 0xE0), simd::atMost(c0, 0x9F)),
                     _mm_and_si128(simd::equals(p1, 0xED), simd::atLeast(c0, 0xA0))),
        _mm_or_si128(_mm_and_si128(simd::equals(p1, 0xF0), simd::atMost(c0, 0x8F)),
                     _mm_and_si128(simd::equals(p1, 0xF4), simd::atLeast(c0, 0x90))));
    bad = _mm_or_si128(bad, _mm_or_si128(badLead, badSecond));
    if (_mm_movemask_epi8(bad) != 0)
        return false;
    starts = 16 - __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(continuation)));
    return true;
}
#endif

// The number of characters scanUtf8 would report, from position in: valid windows of 16 bytes are
// counted by their character starts without decoding them.
inline int32_t countUtf8(const uint8_t* data, int32_t length, int32_t in) {
    int32_t count = 0;
    while (in < length) {
#if defined(__SSE2__)
        bool windows = false;
        while (in >= 3 && length - in >= 16) {
            int32_t starts;
            if (!countValidUtf8Window(data + in, starts))
                break;
            count += starts;
            in += 16;
            windows = true;
        }
        if (windows) {
            // A character begun by the last window and not finished there is decoded again below,
            // so that an invalid ending does not count.
            int32_t back = 0;
            if (data[in - 1] >= 0xC0)
                back = 1;
            else if (data[in - 2] >= 0xE0)
                back = 2;
            else if (data[in - 3] >= 0xF0)
                back = 3;
            if (back > 0) {
                in -= back;
                --count;
            }
        }
#endif
        const int32_t stop = length - in > 16 ? in + 16 : length;
        scanUtf8Range(data, length, in, stop, [&](uint32_t) { ++count; });
    }
    return count;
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
