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
    int32_t in = 0;
    int32_t written = 0;
    int32_t count = 0;
    while (in < byteLength) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        while (byteLength - in >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + in));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written),
                             _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written + 16),
                             _mm_unpackhi_epi8(bytes, zero));
            in += 16;
            written += 32;
            count += 16;
        }
        if (in >= byteLength)
            break;
#endif
        const uint8_t lead = data[in];
        if (lead < 0x80) {
            codec::storeUnit16(out + written, lead);
            ++in;
            written += 2;
            ++count;
            continue;
        }
        uint32_t cp;
        const int32_t next = utf8Decode(cp, data, byteLength, in);
        if (next < 0) {
            ++in;  // an invalid byte is skipped
            continue;
        }
        in = next;
        // A strictly decoded character is never a surrogate, so UTF-16 can always hold it.
        written = utf16Encode(cp, out, INT32_MAX, written);
        ++count;
    }
    chars = count;
    return written;
}

int32_t utf16ToUtf8(const uint8_t* data, int32_t byteLength, uint8_t* out, int32_t& chars) {
    int32_t in = 0;
    int32_t written = 0;
    int32_t count = 0;
    while (byteLength - in >= 2) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
        while (byteLength - in >= 16) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + in));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, highBits), zero);
            if (_mm_movemask_epi8(ascii) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + written),
                             _mm_packus_epi16(units, units));
            in += 16;
            written += 8;
            count += 8;
        }
        if (byteLength - in < 2)
            break;
#endif
        const uint32_t unit = codec::loadUnit16(data + in);
        if (unit < 0x80) {
            out[written++] = static_cast<uint8_t>(unit);
            in += 2;
            ++count;
            continue;
        }
        uint32_t cp;
        const int32_t next = utf16Decode(cp, data, byteLength, in);
        if (next < 0) {
            in += 2;  // an unpaired surrogate is skipped
            continue;
        }
        in = next;
        written = utf8Encode(cp, out, INT32_MAX, written);
        ++count;
    }
    chars = count;
    return written;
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
