// Upper- and lower-casing strings with the simple one-to-one case mappings of the Unicode table.
#include "StringOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zimra {

using detail::Kind;
using detail::Text;
using detail::textOf;

namespace {

struct CaseMap {
    bool upper;

    uint32_t operator()(uint32_t cp) const {
        return cp + static_cast<uint32_t>(upper ? gUnicodeTable.getUpperDelta(cp)
                                                : gUnicodeTable.getLowerDelta(cp));
    }
    // The ASCII letters are the only ASCII characters with a mapping.
    uint8_t ascii(uint8_t b) const {
        if (upper)
            return (b >= 'a' && b <= 'z') ? uint8_t(b - 0x20) : b;
        return (b >= 'A' && b <= 'Z') ? uint8_t(b + 0x20) : b;
    }
};

P<IString> self(const CString& s) { return P<IString>(const_cast<CString*>(&s)); }

// A mapped character the encoding cannot store as itself: Latin-1 would write '?' for it.
int32_t storedLength(Kind kind, const ICharEncoding* encoding, uint32_t cp) {
    if (kind == Kind::kLatin1)
        return cp < 256 ? 1 : 0;
    return detail::encodedLength(kind, encoding, cp);
}

// Any encoding: a sizing pass, then one allocation of the exact size and an encoding pass. A
// mapped character the encoding cannot store moves the whole conversion to UTF-8, once; there,
// what not even UTF-8 can store is left out.
P<IString> convertAny(const CString& str, const CaseMap& map, bool dropUnstorable) {
    const Text s = textOf(str);
    bool changed = false;
    bool storable = true;
    int64_t bytes = 0;
    int32_t chars = 0;
    detail::withCodec(s, [&](const auto& c) {
        int32_t pos = 0;
        uint32_t cp;
        for (;;) {
            const int32_t next = c.next(cp, s.data, s.byteLength, pos);
            if (next < 0)
                return;
            pos = next;
            const uint32_t m = map(cp);
            changed |= m != cp;
            const int32_t n = storedLength(s.kind, s.encoding, m);
            if (n == 0) {
                changed = true;
                if (dropUnstorable)
                    continue;
                storable = false;
                return;
            }
            bytes += n;
            ++chars;
        }
    });
    if (!changed)
        return self(str);
    if (!storable)
        return convertAny(*str.toUTF8Copy(), map, true);
    const int32_t total = detail::checkedLength(bytes);
    uint8_t* buffer = detail::newTextBuffer(total, s.encoding);
    detail::withCodec(s, [&](const auto& c) {
        int32_t pos = 0;
        int32_t out = 0;
        uint32_t cp;
        for (;;) {
            const int32_t next = c.next(cp, s.data, s.byteLength, pos);
            if (next < 0)
                return;
            pos = next;
            const uint32_t m = map(cp);
            if (storedLength(s.kind, s.encoding, m) > 0)
                out = detail::encodeInto(s.kind, s.encoding, m, buffer, total, out);
        }
    });
    return detail::adoptText(buffer, total, chars, s.encoding);
}

#if defined(__SSE2__)
inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Bytes or 16-bit units of ASCII letters of the case to change: all ones where one is.
inline __m128i letterBytes(__m128i v, bool upper) {
    const char from = upper ? 'a' : 'A';
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(from - 1))),
                         _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(from + 26))));
}
inline __m128i letterUnits(__m128i v, bool upper) {
    const short from = upper ? 'a' : 'A';
    return _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(static_cast<short>(from - 1))),
                         _mm_cmplt_epi16(v, _mm_set1_epi16(static_cast<short>(from + 26))));
}
// Flipping bit 5 of a letter changes its case.
inline __m128i flip(__m128i v, __m128i letters, __m128i bit) {
    return _mm_xor_si128(v, _mm_and_si128(letters, bit));
}
inline bool asciiUnits(__m128i v) {
    const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// UTF-16: a character of one unit maps to one unit, and one of a surrogate pair to a pair, so
// the result has the byte length of the source and the unchanged prefix is copied as it is. Null
// when a mapping changes the size or a unit does not decode (the general path leaves it out).
P<IString> convertUtf16(const CString& str, const Text& s, const CaseMap& map) {
    const uint8_t* d = s.data;
    const int32_t len = s.byteLength;
    if (len % 2 != 0)
        return nullptr;
    int32_t first = -1;
    int32_t pairs = 0;
    int32_t pos = 0;
    bool unpaired = false;
    while (pos < len && first < 0) {
#if defined(__SSE2__)
        if (len - pos >= 16) {
            const __m128i v = load16(d + pos);
            if (asciiUnits(v) && _mm_movemask_epi8(letterUnits(v, map.upper)) == 0) {
                pos += 16;
                continue;
            }
        }
#endif
        const int32_t stop = len - pos > 16 ? pos + 16 : len;
        while (pos < stop) {
            const uint32_t u = codec::loadUnit16(d + pos);
            if (!codec::isSurrogate(u)) {
                if (map(u) != u) {
                    first = pos;
                    break;
                }
                pos += 2;
                continue;
            }
            uint32_t cp;
            const int32_t next = utf16Decode(cp, d, len, pos);
            if (next < 0) {
                // Left out by a conversion, so the prefix cannot be copied as it is.
                unpaired = true;
                pos += 2;
                continue;
            }
            if (map(cp) != cp) {
                first = pos;
                break;
            }
            ++pairs;
            pos = next;
        }
    }
    if (first < 0)
        return self(str);
    if (unpaired)
        return nullptr;
    uint8_t* buffer = detail::newTextBuffer(len, s.encoding);
    std::memcpy(buffer, d, static_cast<size_t>(first));
#if defined(__SSE2__)
    const __m128i bit = _mm_set1_epi16(0x20);
#endif
    for (pos = first; pos < len;) {
#if defined(__SSE2__)
        if (len - pos >= 16) {
            const __m128i v = load16(d + pos);
            if (asciiUnits(v)) {
                store16(buffer + pos, flip(v, letterUnits(v, map.upper), bit));
                pos += 16;
                continue;
            }
        }
#endif
        const int32_t stop = len - pos > 16 ? pos + 16 : len;
        while (pos < stop) {
            const uint32_t u = codec::loadUnit16(d + pos);
            if (!codec::isSurrogate(u)) {
                const uint32_t m = map(u);
                if (m > 0xFFFF || codec::isSurrogate(m))
                    break;
                codec::storeUnit16(buffer + pos, m);
                pos += 2;
                continue;
            }
            uint32_t cp;
            const int32_t next = utf16Decode(cp, d, len, pos);
            const uint32_t m = next < 0 ? 0 : map(cp);
            if (m < 0x10000 || m > 0x10FFFF)
                break;
            utf16Encode(m, buffer, len, pos);
            ++pairs;
            pos = next;
        }
        if (pos < stop) {
            delete[] buffer;
            return nullptr;
        }
    }
    return detail::adoptText(buffer, len, len / 2 - pairs, s.encoding);
}

// UTF-8: a sizing pass that finds the first character to change, then the unchanged prefix copied
// as bytes and the rest mapped; bytes that do not decode are left out as any re-encoding does.
P<IString> convertUtf8(const CString& str, const Text& s, const CaseMap& map) {
    const uint8_t* d = s.data;
    const int32_t len = s.byteLength;
    int64_t bytes = 0;
    int32_t chars = 0;
    int32_t first = -1;
    int32_t clean = len;  // where the first byte that does not decode stands
    for (int32_t pos = 0; pos < len;) {
#if defined(__SSE2__)
        if (len - pos >= 16) {
            const __m128i v = load16(d + pos);
            if (_mm_movemask_epi8(v) == 0) {
                if (first < 0 && _mm_movemask_epi8(letterBytes(v, map.upper)) != 0)
                    first = pos;
                bytes += 16;
                chars += 16;
                pos += 16;
                continue;
            }
        }
#endif
        const int32_t stop = len - pos > 16 ? pos + 16 : len;
        while (pos < stop) {
            const uint8_t b = d[pos];
            if (b < 0x80) {
                if (first < 0 && map.ascii(b) != b)
                    first = pos;
                ++bytes;
                ++chars;
                ++pos;
                continue;
            }
            uint32_t cp;
            const int32_t next = utf8Decode(cp, d, len, pos);
            if (next < 0) {
                if (clean == len)
                    clean = pos;
                ++pos;
                continue;
            }
            const uint32_t m = map(cp);
            const int32_t n = utf8EncodedLength(m);
            if (first < 0 && (m != cp || n == 0))
                first = pos;
            if (n > 0) {
                bytes += n;
                ++chars;
            }
            pos = next;
        }
    }
    if (first < 0)
        return self(str);
    const int32_t total = detail::checkedLength(bytes);
    const int32_t copied = first < clean ? first : clean;
    uint8_t* buffer = detail::newTextBuffer(total, s.encoding);
    std::memcpy(buffer, d, static_cast<size_t>(copied));
    int32_t out = copied;
#if defined(__SSE2__)
    const __m128i bit = _mm_set1_epi8(0x20);
#endif
    for (int32_t pos = copied; pos < len;) {
#if defined(__SSE2__)
        if (len - pos >= 16 && total - out >= 16) {
            const __m128i v = load16(d + pos);
            if (_mm_movemask_epi8(v) == 0) {
                store16(buffer + out, flip(v, letterBytes(v, map.upper), bit));
                pos += 16;
                out += 16;
                continue;
            }
        }
#endif
        const int32_t stop = len - pos > 16 ? pos + 16 : len;
        while (pos < stop) {
            const uint8_t b = d[pos];
            if (b < 0x80) {
                if (out < total)
                    buffer[out++] = map.ascii(b);
                ++pos;
                continue;
            }
            uint32_t cp;
            const int32_t next = utf8Decode(cp, d, len, pos);
            if (next < 0) {
                ++pos;
                continue;
            }
            out = utf8Encode(map(cp), buffer, total, out);
            pos = next;
        }
    }
    return detail::adoptText(buffer, total, chars, s.encoding);
}

// Latin-1: one byte per character; a mapping beyond U+00FF needs the general path.
P<IString> convertLatin1(const CString& str, const Text& s, const CaseMap& map) {
    int32_t first = -1;
    for (int32_t i = 0; i < s.byteLength; ++i) {
        const uint32_t m = map(s.data[i]);
        if (m > 0xFF)
            return nullptr;
        if (first < 0 && m != s.data[i])
            first = i;
    }
    if (first < 0)
        return self(str);
    uint8_t* buffer = detail::newTextBuffer(s.byteLength, s.encoding);
    std::memcpy(buffer, s.data, static_cast<size_t>(first));
    for (int32_t i = first; i < s.byteLength; ++i)
        buffer[i] = static_cast<uint8_t>(map(s.data[i]));
    return detail::adoptText(buffer, s.byteLength, s.byteLength, s.encoding);
}

P<IString> convertCase(const CString& str, bool upper) {
    const Text s = textOf(str);
    if (s.length == 0)
        return self(str);
    const CaseMap map{upper};
    P<IString> fast;
    switch (s.kind) {
    case Kind::kUtf16:
        fast = convertUtf16(str, s, map);
        break;
    case Kind::kUtf8:
        fast = convertUtf8(str, s, map);
        break;
    case Kind::kLatin1:
        fast = convertLatin1(str, s, map);
        break;
    default:
        break;
    }
    if (fast)
        return fast;
    return convertAny(str, map, s.kind == Kind::kUtf8);
}

}  // namespace

P<IString> CString::toLower() const { return convertCase(*this, false); }
P<IString> CString::toUpper() const { return convertCase(*this, true); }

}  // namespace zimra
