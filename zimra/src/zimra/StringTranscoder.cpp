// Re-encoding between the character encodings: block decoding, inline encoders, SIMD for ASCII runs.
#include "StringTranscoder.h"

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

#include "zimra/CCPCharEncoding.h"
#include "zimra/CLatin1CharEncoding.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/CUTF32CharEncoding.h"
#include "zimra/CUTF8CharEncoding.h"
#include "TextScan.h"
#include "zimra/CharCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zimra::detail {

void throwTextTooLong() { throw std::length_error("text too long for a string"); }

namespace {

using DecodeFn = int32_t (*)(uint32_t&, const uint8_t*, int32_t, int32_t);
using EncodeFn = int32_t (*)(uint32_t, uint8_t*, int32_t, int32_t);
using EncodedLengthFn = int32_t (*)(uint32_t);

// Every encoding writes its zero character as zero bytes; its size is what keeps readers of the
// buffer as a zero-terminated array of units inside the allocation.
int32_t zeroLengthOf(const ICharEncoding& to) {
    const int32_t n = to.getEncodedLength(0);
    return n > 0 ? n : 1;
}

// Hands back an exactly sized buffer when the worst-case one is mostly unused.
TranscodedText finish(uint8_t* buffer, int64_t capacity, int64_t used, int32_t zeroLength,
                      int32_t chars) {
    if (used > INT32_MAX - 8) {
        delete[] buffer;
        throwTextTooLong();
    }
    const int64_t needed = used + zeroLength;
    if (capacity - needed > needed + 64) {
        uint8_t* exact = new (std::nothrow) uint8_t[static_cast<size_t>(needed)];
        if (exact) {
            std::memcpy(exact, buffer, static_cast<size_t>(used));
            delete[] buffer;
            buffer = exact;
        }
    }
    std::memset(buffer + used, 0, static_cast<size_t>(zeroLength));
    return {buffer, static_cast<int32_t>(used), chars};
}

uint8_t* allocate(int64_t bytes) {
    if (bytes < 0 || static_cast<uint64_t>(bytes) > SIZE_MAX / 2)
        throwTextTooLong();
    return new uint8_t[static_cast<size_t>(bytes)];
}

template <DecodeFn Decode, EncodedLengthFn Length, EncodeFn Encode>
TranscodedText twoPass(const uint8_t* data, int32_t byteLength, int32_t zeroLength) {
    int64_t total = 0;
    int32_t chars = 0;
    uint32_t cp;
    for (int32_t p = 0; (p = Decode(cp, data, byteLength, p)) >= 0;) {
        const int32_t n = Length(cp);
        if (n > 0) {
            total += n;
            ++chars;
        }
    }
    if (total > INT32_MAX - 8)
        throwTextTooLong();
    uint8_t* buffer = allocate(total + zeroLength);
    const int32_t limit = static_cast<int32_t>(total);
    int32_t out = 0;
    for (int32_t p = 0; (p = Decode(cp, data, byteLength, p)) >= 0;)
        out = Encode(cp, buffer, limit, out);
    return finish(buffer, total + zeroLength, out, zeroLength, chars);
}

// Any pair of encodings: decoded in blocks through the source, encoded through the target.
TranscodedText throughInterfaces(const uint8_t* data, int32_t byteLength, const ICharEncoding& from,
                                 const ICharEncoding& to) {
    const int32_t zeroLength = zeroLengthOf(to);
    uint32_t cps[16];
    int64_t total = 0;
    int32_t chars = 0;
    for (int32_t p = 0;;) {
        int32_t count = 0;
        p = from.decodeChars(cps, 16, count, data, byteLength, p, nullptr);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t n = to.getEncodedLength(cps[i]);
            if (n > 0) {
                total += n;
                ++chars;
            }
        }
        if (count < 16)
            break;
    }
    if (total > INT32_MAX - 8)
        throwTextTooLong();
    uint8_t* buffer = allocate(total + zeroLength);
    const int32_t limit = static_cast<int32_t>(total);
    int32_t out = 0;
    for (int32_t p = 0;;) {
        int32_t count = 0;
        p = from.decodeChars(cps, 16, count, data, byteLength, p, nullptr);
        for (int32_t i = 0; i < count; ++i)
            out = to.encodeChar(cps[i], buffer, limit, out);
        if (count < 16)
            break;
    }
    return finish(buffer, total + zeroLength, out, zeroLength, chars);
}

template <DecodeFn Decode>
TranscodedText toTarget(const uint8_t* data, int32_t byteLength, const ICharEncoding& from,
                        const ICharEncoding& to) {
    switch (to.getTag()) {
    case CUTF8CharEncoding::kTag:
        return twoPass<Decode, utf8EncodedLength, utf8Encode>(data, byteLength, 1);
    case CUTF16CharEncoding::kTag:
        return twoPass<Decode, utf16EncodedLength, utf16Encode>(data, byteLength, 2);
    case CUTF32CharEncoding::kTag:
        return twoPass<Decode, utf32EncodedLength, utf32Encode>(data, byteLength, 4);
    case CLatin1CharEncoding::kTag:
        return twoPass<Decode, latin1EncodedLength, latin1Encode>(data, byteLength, 1);
    case CCPCharEncoding::kTag:
        return twoPass<Decode, codePageEncodedLength, codePageEncode>(data, byteLength, 1);
    default:
        return throughInterfaces(data, byteLength, from, to);
    }
}

}  // namespace

int32_t utf8ToUtf16(const uint8_t* data, int32_t byteLength, uint8_t* out, int32_t& chars) {
    uint8_t* o = out;
    int32_t count = 0;
    scanUtf8(
        data, byteLength, 0,
        [&](const uint8_t* ascii) {
#if defined(__SSE2__)
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ascii));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(bytes, zero));
#else
            for (int k = 0; k < 16; ++k)
                codec::storeUnit16(o + 2 * k, ascii[k]);
#endif
            o += 32;
            count += 16;
        },
        [&](uint32_t cp) {
            // A strictly decoded character is never a surrogate, so UTF-16 can always hold it.
            if (cp < 0x10000u) {
                codec::storeUnit16(o, cp);
                o += 2;
            } else {
                codec::storeUnit16(o, 0xD800u | ((cp - 0x10000u) >> 10));
                codec::storeUnit16(o + 2, 0xDC00u | (cp & 0x3FFu));
                o += 4;
            }
            ++count;
        });
    chars = count;
    return static_cast<int32_t>(o - out);
}

int32_t utf16ToUtf8(const uint8_t* data, int32_t byteLength, uint8_t* out, int32_t& chars) {
    uint8_t* o = out;
    int32_t count = 0;
    scanUtf16(
        data, byteLength, 0,
        [&](const uint8_t* ascii) {
#if defined(__SSE2__)
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ascii));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(units, units));
#else
            for (int k = 0; k < 8; ++k)
                o[k] = ascii[2 * k];
#endif
            o += 8;
            count += 8;
        },
        [&](uint32_t cp) {
            // Decoded characters are never surrogates, so UTF-8 can always hold them.
            if (cp < 0x80u) {
                *o++ = static_cast<uint8_t>(cp);
            } else if (cp < 0x800u) {
                o[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
                o[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
                o += 2;
            } else if (cp < 0x10000u) {
                o[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
                o[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
                o[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
                o += 3;
            } else {
                o[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
                o[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
                o[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
                o[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
                o += 4;
            }
            ++count;
        });
    chars = count;
    return static_cast<int32_t>(o - out);
}

TranscodedText transcode(const uint8_t* data, int32_t byteLength, const ICharEncoding& from,
                         const ICharEncoding& to) {
    if (byteLength < 0)
        byteLength = 0;
    const uint32_t fromTag = from.getTag();
    const uint32_t toTag = to.getTag();
    if (fromTag == CUTF8CharEncoding::kTag && toTag == CUTF16CharEncoding::kTag) {
        const int64_t capacity = int64_t(byteLength) * 2 + 2;
        uint8_t* buffer = allocate(capacity);
        int32_t chars = 0;
        const int32_t used = utf8ToUtf16(data, byteLength, buffer, chars);
        return finish(buffer, capacity, used, 2, chars);
    }
    if (fromTag == CUTF16CharEncoding::kTag && toTag == CUTF8CharEncoding::kTag) {
        const int64_t capacity = int64_t(byteLength / 2) * 3 + 1;
        uint8_t* buffer = allocate(capacity);
        int32_t chars = 0;
        const int32_t used = utf16ToUtf8(data, byteLength, buffer, chars);
        return finish(buffer, capacity, used, 1, chars);
    }
    // Fixed-width encodings that decode every unit and encode every value they decode copy as
    // they are.
    if (fromTag == toTag && (fromTag == CLatin1CharEncoding::kTag ||
                             fromTag == CCPCharEncoding::kTag || fromTag == CUTF32CharEncoding::kTag)) {
        const int32_t unit = fromTag == CUTF32CharEncoding::kTag ? 4 : 1;
        const int32_t used = byteLength - byteLength % unit;
        uint8_t* buffer = allocate(int64_t(used) + unit);
        if (used > 0)
            std::memcpy(buffer, data, static_cast<size_t>(used));
        return finish(buffer, int64_t(used) + unit, used, unit, used / unit);
    }
    switch (fromTag) {
    case CUTF8CharEncoding::kTag:
        return toTarget<utf8DecodeNextValid>(data, byteLength, from, to);
    case CUTF16CharEncoding::kTag:
        return toTarget<utf16DecodeNextValid>(data, byteLength, from, to);
    case CUTF32CharEncoding::kTag:
        return toTarget<utf32DecodeNextValid>(data, byteLength, from, to);
    case CLatin1CharEncoding::kTag:
        return toTarget<latin1DecodeNextValid>(data, byteLength, from, to);
    case CCPCharEncoding::kTag:
        return toTarget<codePageDecodeNextValid>(data, byteLength, from, to);
    default:
        return throughInterfaces(data, byteLength, from, to);
    }
}

}  // namespace zimra::detail
