// The shared machinery of the string operations: operands, positions and the searches.
#include "StringOps.h"

#include <new>
#include <stdexcept>

#include "StringTranscoder.h"
#include "zimra/CCPCharEncoding.h"
#include "zimra/CLatin1CharEncoding.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/CUTF32CharEncoding.h"
#include "zimra/CUTF8CharEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zimra::detail {

Kind kindOf(const ICharEncoding* encoding) {
    switch (encoding->getTag()) {
    case CUTF8CharEncoding::kTag:
        return Kind::kUtf8;
    case CUTF16CharEncoding::kTag:
        return Kind::kUtf16;
    case CUTF32CharEncoding::kTag:
        return Kind::kUtf32;
    case CLatin1CharEncoding::kTag:
        return Kind::kLatin1;
    case CCPCharEncoding::kTag:
        return Kind::kCodePage;
    default:
        return Kind::kOther;
    }
}

Text textOf(const CString& s) {
    const ICharEncoding* encoding = s.peekEncoding();
    return {s.CString::getData(), s.CString::getByteLength(), encoding, s.CString::getLength(),
            kindOf(encoding)};
}

Text textOf(const IString& s) {
    if (const CString* own = dynamic_cast<const CString*>(&s))
        return textOf(*own);
    // The string holds its encoding for as long as it lives, so a borrowed pointer is enough.
    const ICharEncoding* encoding = s.getEncoding().get();
    return {s.getData(), s.getByteLength(), encoding, s.getLength(), kindOf(encoding)};
}

Text textOf(const char* latin1) {
    const size_t n = latin1 ? std::strlen(latin1) : 0;
    const int32_t bytes = checkedLength(static_cast<int64_t>(n));
    return {reinterpret_cast<const uint8_t*>(latin1 ? latin1 : ""), bytes, latin1Encoding(), bytes,
            Kind::kLatin1};
}

Text textOf(const char16_t* utf16) {
    size_t units = 0;
    if (utf16) {
        while (utf16[units] != 0)
            ++units;
    }
    const int32_t bytes = checkedLength(static_cast<int64_t>(units) * 2);
    return {reinterpret_cast<const uint8_t*>(utf16 ? utf16 : u""), bytes, utf16Encoding(), -1,
            Kind::kUtf16};
}

Text textOf(TTextRef<char>* set) {
    if (set == nullptr || set->data == nullptr)
        return textOf(static_cast<const char*>(nullptr));
    const int32_t n = set->resolveLength();
    return {reinterpret_cast<const uint8_t*>(set->data), n, latin1Encoding(), n, Kind::kLatin1};
}

Text textOf(TTextRef<char16_t>* set) {
    if (set == nullptr || set->data == nullptr)
        return textOf(static_cast<const char16_t*>(nullptr));
    const int32_t n = set->resolveLength();
    return {reinterpret_cast<const uint8_t*>(set->data), checkedLength(int64_t(n) * 2),
            utf16Encoding(), -1, Kind::kUtf16};
}

Text textOf(TTextRef<char32_t>* set) {
    if (set == nullptr || set->data == nullptr)
        return {reinterpret_cast<const uint8_t*>(U""), 0, utf32Encoding(), 0, Kind::kUtf32};
    const int32_t n = set->resolveLength();
    return {reinterpret_cast<const uint8_t*>(set->data), checkedLength(int64_t(n) * 4),
            utf32Encoding(), n, Kind::kUtf32};
}

int32_t resolveLength(Text& t) {
    if (t.length < 0)
        t.length = t.encoding->countChars(t.data, t.byteLength, 0);
    return t.length;
}

int32_t checkedLength(int64_t bytes) {
    if (bytes < 0 || bytes > INT32_MAX)
        throwTextTooLong();
    return static_cast<int32_t>(bytes);
}

// ---------------------------------------------------------------------------------------------
// Vector helpers

namespace {

#if defined(__SSE2__)
inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// ASCII bytes with A-Z made lower case; other bytes unchanged.
inline __m128i lowerAsciiBytes(__m128i v) {
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
    return _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
}

// 16-bit units below 0x80 with A-Z made lower case.
inline __m128i lowerAsciiUnits(__m128i v) {
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('A' - 1)),
                                        _mm_cmplt_epi16(v, _mm_set1_epi16('Z' + 1)));
    return _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi16(0x20)));
}

// Two bits per 16-bit unit, set for surrogates; for units of 0x80 and above.
inline uint32_t surrogateMask(__m128i v) {
    const __m128i top = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<short>(0xD800)))));
}
inline uint32_t nonAsciiMask(__m128i v) {
    const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
    return 0xFFFFu & ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())));
}

inline bool hasSurrogateUnit(__m128i v) {
    const __m128i top = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<short>(0xD800)))) != 0;
}

#endif

// Skippers move a forward search over characters that cannot start a match, many at a time.
// They are called with pos at the start of a character search and keep (pos, idx) in step; true
// means pos is at a possible first character (or at the end), false that the text ahead is not of
// a kind they handle, so that the caller decodes it one character at a time for a while.

struct NoSkip {
    bool active() const { return false; }
    bool operator()(const uint8_t*, int32_t, int32_t&, int32_t&) const { return false; }
};

template <bool Fold>
struct Utf8Skip {
    uint32_t first;
#if defined(__SSE2__)
    bool active() const { return true; }
    bool operator()(const uint8_t* d, int32_t len, int32_t& pos, int32_t& idx) const {
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(first));
        while (len - pos >= 16) {
            const __m128i v = load16(d + pos);
            const uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(v));
            // Only the ASCII bytes before the first other one are characters of their own.
            const int ascii = high == 0 ? 16 : __builtin_ctz(high);
            if (first < 0x80) {
                const __m128i x = Fold ? lowerAsciiBytes(v) : v;
                uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, wanted)));
                hits &= (1u << ascii) - 1;
                if (hits != 0) {
                    const int k = __builtin_ctz(hits);
                    pos += k;
                    idx += k;
                    return true;
                }
            }
            pos += ascii;
            idx += ascii;
            if (ascii < 16)
                return false;
        }
        return false;
    }
#else
    bool active() const { return false; }
    bool operator()(const uint8_t*, int32_t, int32_t&, int32_t&) const { return false; }
#endif
};

template <bool Fold>
struct Utf16Skip {
    uint32_t first;
#if defined(__SSE2__)
    bool active() const { return Fold || (first < 0x10000 && !codec::isSurrogate(first)); }
    bool operator()(const uint8_t* d, int32_t len, int32_t& pos, int32_t& idx) const {
        const __m128i wanted = _mm_set1_epi16(static_cast<short>(first));
        const bool mayHit = Fold ? first < 0x80 : true;
        while (len - pos >= 16) {
            const __m128i v = load16(d + pos);
            // The units before the first one that is not plain (a surrogate; folding: no ASCII)
            // are characters of their own.
            const uint32_t odd = Fold ? nonAsciiMask(v) : surrogateMask(v);
            const int plain = odd == 0 ? 8 : __builtin_ctz(odd) / 2;
            if (mayHit) {
                const __m128i x = Fold ? lowerAsciiUnits(v) : v;
                uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(x, wanted)));
                hits &= (1u << (2 * plain)) - 1;
                if (hits != 0) {
                    const int k = __builtin_ctz(hits) / 2;
                    pos += 2 * k;
                    idx += k;
                    return true;
                }
            }
            pos += 2 * plain;
            idx += plain;
            if (plain < 8)
                return false;
        }
        return false;
    }
#else
    bool active() const { return false; }
    bool operator()(const uint8_t*, int32_t, int32_t&, int32_t&) const { return false; }
#endif
};

// One byte per character: the byte of the first needle character, or none (-1: no character of
// this text can be it).
struct ByteSkip {
    int32_t byte;
    bool active() const { return true; }
    bool operator()(const uint8_t* d, int32_t len, int32_t& pos, int32_t& idx) const {
        if (pos >= len)
            return true;
        const void* hit =
            byte < 0 ? nullptr : std::memchr(d + pos, byte, static_cast<size_t>(len - pos));
        const int32_t to = hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - d) : len;
        idx += to - pos;
        pos = to;
        return true;
    }
};

struct Utf32Skip {
    uint32_t first;
    bool active() const { return true; }
    bool operator()(const uint8_t* d, int32_t len, int32_t& pos, int32_t& idx) const {
        while (len - pos >= 4 && codec::loadUnit32(d + pos) != first) {
            pos += 4;
            ++idx;
        }
        return true;
    }
};

template <bool Fold, class C, class Skip>
Match findRunWith(const C& c, const Skip& skip, const Text& s, StringPos from, const uint32_t* nd,
                  int32_t n) {
    const uint8_t* d = s.data;
    const int32_t len = s.byteLength;
    int32_t pos = from.byteOffset;
    int32_t idx = from.index;
    int32_t vectorFrom = skip.active() ? pos : INT32_MAX;
    const uint32_t first = nd[0];
    for (;;) {
        if (pos >= vectorFrom && !skip(d, len, pos, idx))
            vectorFrom = pos + 1;
        uint32_t cp;
        const int32_t next = c.next(cp, d, len, pos);
        if (next < 0)
            return {};
        if ((Fold ? foldCase(cp) : cp) == first) {
            int32_t p = next;
            int32_t k = 1;
            for (; k < n; ++k) {
                uint32_t x;
                const int32_t q = c.next(x, d, len, p);
                if (q < 0)
                    return {};  // the text ends inside the needle: no later start can match
                if ((Fold ? foldCase(x) : x) != nd[k])
                    break;
                p = q;
            }
            if (k == n)
                return {{idx, pos}, {idx + n, p}};
        }
        pos = next;
        ++idx;
    }
}

template <bool Fold>
Match findRunIn(const Text& s, StringPos from, const uint32_t* nd, int32_t n) {
    const uint32_t first = nd[0];
    switch (s.kind) {
    case Kind::kUtf8:
        return findRunWith<Fold>(Utf8Codec{}, Utf8Skip<Fold>{first}, s, from, nd, n);
    case Kind::kUtf16:
        return findRunWith<Fold>(Utf16Codec{}, Utf16Skip<Fold>{first}, s, from, nd, n);
    case Kind::kLatin1:
        if (!Fold)
            return findRunWith<Fold>(Latin1Codec{}, ByteSkip{first < 256 ? int32_t(first) : -1}, s,
                                     from, nd, n);
        return findRunWith<Fold>(Latin1Codec{}, NoSkip{}, s, from, nd, n);
    case Kind::kCodePage:
        if (!Fold)
            return findRunWith<Fold>(CodePageCodec{s.encoding},
                                     ByteSkip{codec::windows1252FromCodePoint(first)}, s, from, nd,
                                     n);
        return findRunWith<Fold>(CodePageCodec{s.encoding}, NoSkip{}, s, from, nd, n);
    case Kind::kUtf32:
        if (!Fold)
            return findRunWith<Fold>(Utf32Codec{}, Utf32Skip{first}, s, from, nd, n);
        return findRunWith<Fold>(Utf32Codec{}, NoSkip{}, s, from, nd, n);
    default:
        return findRunWith<Fold>(VirtualCodec{s.encoding}, NoSkip{}, s, from, nd, n);
    }
}

}  // namespace

// Exact searches over UTF-8 and UTF-16 by bytes. The needle, encoded the way the text encodes
// it, is looked for with a vector test of its first and last unit; the characters passed on the
// way are counted and checked. Equal bytes at a character start are equal characters, and while
// every character passed decodes, no match by characters can come before the first match by
// bytes. When one does not decode, characters on either side of it may meet in a match that the
// bytes do not show: then the search says so and the caller compares characters instead.
namespace {

enum class ByteSearch { kFound, kNone, kUndecided };

// Verifies the candidates of a vector mask (bits per byte; step 1 for bytes, 2 for UTF-16 units)
// that lie below limitBits.
inline bool sameBytes(const uint8_t* a, const uint8_t* b, int32_t n) {
    if (n > 16)
        return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

inline bool firstEqual(const uint8_t* d, int32_t base, uint32_t mask, int step,
                       const uint8_t* needle, int32_t n, int32_t& at) {
    while (mask != 0) {
        const int bit = __builtin_ctz(mask);
        if (sameBytes(d + base + bit, needle, n)) {
            at = bit / step;
            return true;
        }
        mask &= step == 1 ? mask - 1 : ~(3u << bit);
    }
    return false;
}

// Both report every match to sink, from left to right, and go on after it while sink answers
// true; from follows the end of each match, so that after kUndecided it says where the search
// that could not decide began.
template <class Sink>
ByteSearch findUtf8Bytes(const uint8_t* d, int32_t len, StringPos& from, const uint8_t* nb,
                         int32_t nlen, int32_t chars, const Sink& sink) {
    int32_t pos = from.byteOffset;
    int32_t idx = from.index;
    // Reports the match k bytes and ahead characters on; false when the search is to stop there.
    auto report = [&](int32_t k, int32_t ahead) {
        const Match m{{idx + ahead, pos + k}, {idx + ahead + chars, pos + k + nlen}};
        from = m.end;
        pos = m.end.byteOffset;
        idx = m.end.index;
        return sink(m);
    };
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(static_cast<char>(nb[0]));
    const __m128i last = _mm_set1_epi8(static_cast<char>(nb[nlen - 1]));
    const __m128i continuation = _mm_set1_epi8(-64);  // bytes 0x80..0xBF, read as signed
    // Windows of 32 bytes: characters are counted by the bytes that are no continuation bytes,
    // once each character that is not ASCII has been decoded. validEnd is where the decoding has
    // got to; it runs ahead of a window whose last character goes on into the next one.
    int32_t validEnd = pos;
    while (len - pos >= 31 + nlen) {
        const __m128i v0 = load16(d + pos);
        const __m128i v1 = load16(d + pos + 16);
        const uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(v0)) |
                              static_cast<uint32_t>(_mm_movemask_epi8(v1)) << 16;
        uint32_t cont = 0;
        if (high != 0) {
            cont = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v0, continuation))) |
                   static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v1, continuation)))
                       << 16;
            const int32_t carried = validEnd - pos;
            uint64_t taken = carried > 0 ? (uint64_t(1) << carried) - 1 : 0;
            for (uint32_t leads = high & ~cont; leads != 0; leads &= leads - 1) {
                const int32_t at = __builtin_ctz(leads);
                uint32_t cp;
                const int32_t next = utf8Decode(cp, d, len, pos + at);
                if (next < 0)
                    return ByteSearch::kUndecided;
                taken |= ((uint64_t(1) << (next - pos - at)) - 1) << at;
                validEnd = next;
            }
            if ((cont & ~static_cast<uint32_t>(taken)) != 0)
                return ByteSearch::kUndecided;  // a continuation byte of no character
        }
        uint32_t hits =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(
                _mm_cmpeq_epi8(v0, first), _mm_cmpeq_epi8(load16(d + pos + nlen - 1), last)))) |
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(
                _mm_cmpeq_epi8(v1, first), _mm_cmpeq_epi8(load16(d + pos + nlen + 15), last))))
                << 16;
        bool matched = false;
        for (; hits != 0; hits &= hits - 1) {
            const int32_t k = __builtin_ctz(hits);
            if (sameBytes(d + pos + k, nb, nlen)) {
                const int32_t ahead = k - __builtin_popcount(cont & ((1u << k) - 1));
                if (!report(k, ahead))
                    return ByteSearch::kFound;
                validEnd = pos;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        idx += 32 - __builtin_popcount(cont);
        pos += 32;
    }
    if (validEnd > pos)
        pos = validEnd;  // the rest of a character that began in the last window
#endif
    while (pos < len) {
        if (d[pos] == nb[0] && len - pos >= nlen && sameBytes(d + pos, nb, nlen)) {
            if (!report(0, 0))
                return ByteSearch::kFound;
            continue;
        }
        if (d[pos] < 0x80) {
            ++pos;
        } else {
            uint32_t cp;
            pos = utf8Decode(cp, d, len, pos);
            if (pos < 0)
                return ByteSearch::kUndecided;
        }
        ++idx;
    }
    return ByteSearch::kNone;
}

template <class Sink>
ByteSearch findUtf16Bytes(const uint8_t* d, int32_t len, StringPos& from, const uint8_t* nb,
                          int32_t nlen, int32_t chars, const Sink& sink) {
    int32_t pos = from.byteOffset;
    int32_t idx = from.index;
    auto report = [&](int32_t k) {
        const Match m{{idx + k, pos + 2 * k}, {idx + k + chars, pos + 2 * k + nlen}};
        from = m.end;
        pos = m.end.byteOffset;
        idx = m.end.index;
        return sink(m);
    };
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(static_cast<short>(codec::loadUnit16(nb)));
    const __m128i last = _mm_set1_epi16(static_cast<short>(codec::loadUnit16(nb + nlen - 2)));
    const __m128i top = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
#endif
    const uint32_t firstUnit = codec::loadUnit16(nb);
    while (len - pos >= 2) {
#if defined(__SSE2__)
        // 16 units at a time while none is a surrogate or a candidate.
        while (len - pos >= 30 + nlen) {
            const __m128i v0 = load16(d + pos);
            const __m128i v1 = load16(d + pos + 16);
            const uint32_t odd =
                static_cast<uint32_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v0, top), surrogate))) |
                static_cast<uint32_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v1, top), surrogate)))
                    << 16;
            uint32_t hits =
                static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(
                    _mm_cmpeq_epi16(v0, first), _mm_cmpeq_epi16(load16(d + pos + nlen - 2), last)))) |
                static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(
                    _mm_cmpeq_epi16(v1, first), _mm_cmpeq_epi16(load16(d + pos + nlen + 14), last))))
                    << 16;
            if ((odd | hits) == 0) {
                pos += 32;
                idx += 16;
                continue;
            }
            const int32_t plain = odd == 0 ? 16 : __builtin_ctz(odd) / 2;
            if (plain < 16)
                hits &= (1u << (2 * plain)) - 1;
            int32_t k;
            if (firstEqual(d, pos, hits, 2, nb, nlen, k)) {
                if (!report(k))
                    return ByteSearch::kFound;
                continue;
            }
            pos += 2 * plain;
            idx += plain;
            if (plain < 16)
                break;
        }
        if (len - pos >= 14 + nlen) {
            const __m128i v = load16(d + pos);
            const uint32_t odd = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, top), surrogate)));
            const int32_t plain = odd == 0 ? 8 : __builtin_ctz(odd) / 2;
            uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(
                _mm_cmpeq_epi16(v, first), _mm_cmpeq_epi16(load16(d + pos + nlen - 2), last))));
            hits &= plain == 8 ? 0xFFFFu : (1u << (2 * plain)) - 1;
            int32_t k;
            if (firstEqual(d, pos, hits, 2, nb, nlen, k)) {
                if (!report(k))
                    return ByteSearch::kFound;
                continue;
            }
            pos += 2 * plain;
            idx += plain;
            if (plain == 8)
                continue;
        }
#endif
        if (len - pos < 2)
            break;
        const uint32_t unit = codec::loadUnit16(d + pos);
        if (unit == firstUnit && len - pos >= nlen && sameBytes(d + pos, nb, nlen)) {
            if (!report(0))
                return ByteSearch::kFound;
            continue;
        }
        if (!codec::isSurrogate(unit)) {
            pos += 2;
        } else {
            uint32_t cp;
            pos = utf16Decode(cp, d, len, pos);
            if (pos < 0)
                return ByteSearch::kUndecided;
        }
        ++idx;
    }
    return ByteSearch::kNone;
}

}  // namespace

bool EncodedNeedle::prepare(Kind kind, const uint32_t* needle, int32_t n) {
    encodedFor = kind;
    storable = true;
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = kind == Kind::kUtf8 ? utf8EncodedLength(needle[i])
                                              : utf16EncodedLength(needle[i]);
        if (k == 0) {
            storable = false;
            return false;
        }
        total += k;
    }
    count = checkedLength(total);
    if (count > kInline) {
        heap.reset(new uint8_t[static_cast<size_t>(count)]);
        bytes = heap.get();
    } else {
        bytes = local;
    }
    int32_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
        at = kind == Kind::kUtf8 ? utf8Encode(needle[i], bytes, count, at)
                                 : utf16Encode(needle[i], bytes, count, at);
    }
    return true;
}

void findEachRun(const Text& s, StringPos from, const uint32_t* needle, int32_t n, bool fold,
                 EncodedNeedle* encoded, MatchSink sink, void* context) {
    if (!fold && (s.kind == Kind::kUtf8 || s.kind == Kind::kUtf16)) {
        EncodedNeedle local;
        EncodedNeedle& bytes = encoded ? *encoded : local;
        if (bytes.kind() != s.kind)
            bytes.prepare(s.kind, needle, n);
        if (!bytes.possible())
            return;
        const auto report = [&](const Match& m) { return sink(context, m); };
        const ByteSearch result =
            s.kind == Kind::kUtf8
                ? findUtf8Bytes(s.data, s.byteLength, from, bytes.data(), bytes.size(), n, report)
                : findUtf16Bytes(s.data, s.byteLength, from, bytes.data(), bytes.size(), n, report);
        if (result != ByteSearch::kUndecided)
            return;
    }
    for (;;) {
        if (from.index >= s.length || from.byteOffset >= s.byteLength)
            return;
        const Match m =
            fold ? findRunIn<true>(s, from, needle, n) : findRunIn<false>(s, from, needle, n);
        if (!m.found() || !sink(context, m))
            return;
        from = m.end;
    }
}

Match findRun(const Text& s, StringPos from, const uint32_t* needle, int32_t n, bool fold,
              EncodedNeedle* encoded) {
    Match first;
    findEachRun(s, from, needle, n, fold, encoded, [&first](const Match& m) {
        first = m;
        return false;
    });
    return first;
}

Match findText(const Text& s, StringPos from, const Text& needle, bool fold) {
    const CodePoints nd(needle, fold);
    if (nd.empty()) {
        if (from.index == -1)
            return {kStringEnd, kStringEnd};
        const StringPos at = clampPosition(s, from);
        return {at, at};
    }
    const StringPos at = clampPosition(s, from);
    if (s.length - at.index < nd.size())
        return {};
    return findRun(s, at, nd.data(), nd.size(), fold);
}

// ---------------------------------------------------------------------------------------------
// Backward searches

namespace {

inline uint32_t maybeFold(uint32_t cp, bool fold) { return fold ? foldCase(cp) : cp; }

// The position just after the character at the start index, or the end for -1 and for indexes
// at or past the end: where a backward walk that includes that character begins.
template <class C>
StringPos backwardFrom(const C& c, const Text& s, StringPos start) {
    if (start.index == -1 || start.index >= s.length || start.byteOffset >= s.byteLength)
        return {s.length, s.byteLength};
    if (start.index < 0 || start.byteOffset < 0)
        return {0, 0};
    uint32_t cp;
    const int32_t next = c.next(cp, s.data, s.byteLength, start.byteOffset);
    if (next < 0)
        return {s.length, s.byteLength};
    return {start.index + 1, next};
}

// The last index a forward scan considers: all for -1, else the start index.
inline int32_t forwardLimit(const Text& s, StringPos start) {
    if (start.index == -1 || start.index >= s.length)
        return s.length - 1;
    return start.index < 0 ? -1 : start.index;
}

// Tests answer a member index (0 for a single character), or -1 for a character that does not
// count; which receives the index of the match.
template <class Test>
Match lastByBackwardWalk(const Text& s, StringPos start, const Test& test, int32_t& which) {
    return withCodec(s, [&](const auto& c) -> Match {
        StringPos at = backwardFrom(c, s, start);
        int32_t pos = at.byteOffset;
        int32_t idx = at.index;
        while (idx > 0) {
            uint32_t cp;
            const int32_t begin = c.prev(cp, s.data, s.byteLength, pos);
            if (begin < 0)
                return {};
            --idx;
            const int32_t member = test(cp);
            if (member >= 0) {
                which = member;
                return {{idx, begin}, {idx + 1, pos}};
            }
            pos = begin;
        }
        return {};
    });
}

template <class Test>
Match lastByForwardScan(const Text& s, StringPos start, const Test& test, int32_t& which) {
    const int32_t limit = forwardLimit(s, start);
    return withCodec(s, [&](const auto& c) -> Match {
        Match last;
        int32_t pos = 0;
        for (int32_t idx = 0; idx <= limit; ++idx) {
            uint32_t cp;
            const int32_t next = c.next(cp, s.data, s.byteLength, pos);
            if (next < 0)
                break;
            const int32_t member = test(cp);
            if (member >= 0) {
                which = member;
                last = {{idx, pos}, {idx + 1, next}};
            }
            pos = next;
        }
        return last;
    });
}

template <class Test>
Match findLastChar(const Text& s, StringPos start, const Test& test, int32_t& which) {
    which = -1;
    if (s.encoding->canDecodeBackward())
        return lastByBackwardWalk(s, start, test, which);
    return lastByForwardScan(s, start, test, which);
}

}  // namespace

Match findCharLast(const Text& s, StringPos from, uint32_t ch, bool fold) {
    int32_t which;
    return findLastChar(
        s, from, [&](uint32_t cp) { return maybeFold(cp, fold) == ch ? 0 : -1; }, which);
}

Match findInSetLast(const Text& s, StringPos from, const CharSet& set, bool fold, int32_t& which) {
    which = -1;
    if (set.empty())
        return {};
    return findLastChar(
        s, from, [&](uint32_t cp) { return set.indexOf(maybeFold(cp, fold)); }, which);
}

Match findInSet(const Text& s, StringPos from, const CharSet& set, bool fold, int32_t& which) {
    which = -1;
    if (set.empty())
        return {};
    const StringPos at = clampPosition(s, from);
    return withCodec(s, [&](const auto& c) -> Match {
        int32_t pos = at.byteOffset;
        for (int32_t idx = at.index;; ++idx) {
            uint32_t cp;
            const int32_t next = c.next(cp, s.data, s.byteLength, pos);
            if (next < 0)
                return {};
            const int32_t member = set.indexOf(maybeFold(cp, fold));
            if (member >= 0) {
                which = member;
                return {{idx, pos}, {idx + 1, next}};
            }
            pos = next;
        }
    });
}

StringPos findFirstNot(const Text& s, const CharSet* set, uint32_t ch, bool fold) {
    return withCodec(s, [&](const auto& c) -> StringPos {
        int32_t pos = 0;
        for (int32_t idx = 0;; ++idx) {
            uint32_t cp;
            const int32_t next = c.next(cp, s.data, s.byteLength, pos);
            if (next < 0)
                return kStringEnd;
            const uint32_t x = maybeFold(cp, fold);
            if (set ? set->indexOf(x) < 0 : x != ch)
                return {idx, pos};
            pos = next;
        }
    });
}

Match findLastNot(const Text& s, const CharSet* set, uint32_t ch, bool fold) {
    int32_t which;
    const Match m = findLastChar(
        s, kStringEnd,
        [&](uint32_t cp) {
            const uint32_t x = maybeFold(cp, fold);
            return (set ? set->indexOf(x) < 0 : x != ch) ? 0 : -1;
        },
        which);
    return m;
}

Match findRunLast(const Text& s, int32_t limit, StringPos limitPos, const uint32_t* nd, int32_t n,
                  bool fold) {
    if (!s.encoding->canDecodeBackward()) {
        // Forward searches, each from one character after the previous hit.
        Match last;
        StringPos from = kStringStart;
        for (;;) {
            const Match m = findRun(s, from, nd, n, fold);
            if (!m.found() || m.start.index > limit)
                return last;
            last = m;
            if (m.start.index == limit)
                return last;
            from = advanceIn(s, m.start, 1);
        }
    }
    return withCodec(s, [&](const auto& c) -> Match {
        int32_t pos = limitPos.byteOffset;
        int32_t idx = limit;
        for (;;) {
            int32_t p = pos;
            int32_t k = 0;
            for (; k < n; ++k) {
                uint32_t x;
                const int32_t q = c.next(x, s.data, s.byteLength, p);
                if (q < 0 || maybeFold(x, fold) != nd[k])
                    break;
                p = q;
            }
            if (k == n)
                return {{idx, pos}, {idx + n, p}};
            if (idx <= 0)
                return {};
            uint32_t cp;
            const int32_t begin = c.prev(cp, s.data, s.byteLength, pos);
            if (begin < 0)
                return {};
            pos = begin;
            --idx;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Positions

namespace {

// Byte offset after the first n characters, by whole blocks of ASCII (UTF-8) or of units that
// are no surrogates (UTF-16) where the text allows, else character by character.
int32_t utf8Offset(const uint8_t* d, int32_t len, int32_t n) {
    int32_t pos = 0;
#if defined(__SSE2__)
    while (n >= 16 && len - pos >= 16 && _mm_movemask_epi8(load16(d + pos)) == 0) {
        pos += 16;
        n -= 16;
    }
#endif
    uint32_t cp;
    for (; n > 0; --n) {
        pos = utf8DecodeNextValid(cp, d, len, pos);
        if (pos < 0)
            return -1;
#if defined(__SSE2__)
        while (n > 16 && len - pos >= 16 && _mm_movemask_epi8(load16(d + pos)) == 0) {
            pos += 16;
            n -= 16;
        }
#endif
    }
    return pos;
}

int32_t utf16Offset(const uint8_t* d, int32_t len, int32_t n) {
    int32_t pos = 0;
    uint32_t cp;
    for (; n > 0; --n) {
#if defined(__SSE2__)
        while (n > 8 && len - pos >= 16 && !hasSurrogateUnit(load16(d + pos))) {
            pos += 16;
            n -= 8;
        }
#endif
        pos = utf16DecodeNextValid(cp, d, len, pos);
        if (pos < 0)
            return -1;
    }
    return pos;
}

int32_t charOffset(const Text& t, const uint8_t* d, int32_t len, int32_t n) {
    switch (t.kind) {
    case Kind::kUtf8:
        return utf8Offset(d, len, n);
    case Kind::kUtf16:
        return utf16Offset(d, len, n);
    case Kind::kLatin1:
    case Kind::kCodePage:
        return n <= len ? n : -1;
    case Kind::kUtf32:
        return int64_t(n) * 4 <= len ? n * 4 : -1;
    default:
        return t.encoding->getCharOffset(d, len, n);
    }
}

}  // namespace

StringPos agreeingPosition(const Text& t, StringPos p) {
    // Where every character is one unit the offset follows from the index at once.
    int32_t width = 0;
    switch (t.kind) {
    case Kind::kLatin1:
    case Kind::kCodePage:
        width = 1;
        break;
    case Kind::kUtf32:
        width = 4;
        break;
    case Kind::kUtf8:
        width = int64_t(t.length) == t.byteLength ? 1 : 0;
        break;
    case Kind::kUtf16:
        width = int64_t(t.length) * 2 == t.byteLength ? 2 : 0;
        break;
    default:
        break;
    }
    if (width > 0)
        return p.byteOffset == p.index * width ? p : StringPos{p.index, p.index * width};
    const int32_t offset = charOffset(t, t.data, t.byteLength, p.index);
    if (offset < 0)
        return {t.length, t.byteLength};
    return {p.index, offset};
}

StringPos positionOf(const Text& t, int32_t index) {
    if (index == -1)
        return kStringEnd;
    if (index <= 0)
        return kStringStart;
    if (index >= t.length)
        return {t.length, t.byteLength};
    const int32_t offset = charOffset(t, t.data, t.byteLength, index);
    if (offset < 0)
        return {t.length, t.byteLength};
    return {index, offset};
}

StringPos advanceIn(const Text& t, StringPos p, int32_t count) {
    if (count == 0 && p.index == -1)
        return kStringEnd;
    const StringPos at = clampPosition(t, p);
    if (count == 0)
        return at;
    if (count < 0) {
        const int64_t to = int64_t(at.index) + count;
        return to <= 0 ? kStringStart : positionOf(t, static_cast<int32_t>(to));
    }
    if (at.index >= t.length)
        return at;
    const int32_t offset =
        charOffset(t, t.data + at.byteOffset, t.byteLength - at.byteOffset, count);
    if (offset < 0 || int64_t(at.index) + count > t.length)
        return {t.length, t.byteLength};
    return {at.index + count, at.byteOffset + offset};
}

// ---------------------------------------------------------------------------------------------
// Decoded operands

void CodePoints::assign(const Text& t, bool fold) {
    count = 0;
    int32_t capacity = kInline;
    int32_t bound = t.byteLength;
    if (t.kind == Kind::kUtf16)
        bound = t.byteLength / 2;
    else if (t.kind == Kind::kUtf32)
        bound = t.byteLength / 4;
    if (t.length >= 0 && t.length < bound)
        bound = t.length;
    if (bound > kInline) {
        heap.reset(new uint32_t[static_cast<size_t>(bound)]);
        items = heap.get();
        capacity = bound;
    } else {
        items = local;
    }
    withCodec(t, [&](const auto& c) {
        int32_t pos = 0;
        uint32_t cp;
        while (count < capacity) {
            const int32_t next = c.next(cp, t.data, t.byteLength, pos);
            if (next < 0)
                break;
            items[count++] = fold ? foldCase(cp) : cp;
            pos = next;
        }
    });
}

CharSet::CharSet(const Text& t, bool fold) : members(t, fold) {
    const uint32_t* m = members.data();
    for (int32_t i = 0, n = members.size(); i < n; ++i) {
        if (m[i] < 128)
            ascii[m[i] >> 6] |= uint64_t(1) << (m[i] & 63);
    }
}

// ---------------------------------------------------------------------------------------------
// Results

EncodedText encodeText(const Text& t, Kind kind, const ICharEncoding* encoding,
                       bool dropUnstorable) {
    EncodedText out;
    withCodec(t, [&](const auto& c) {
        int32_t pos = 0;
        uint32_t cp;
        for (;;) {
            const int32_t next = c.next(cp, t.data, t.byteLength, pos);
            if (next < 0)
                break;
            pos = next;
            const int32_t n = encodedLength(kind, encoding, cp);
            if (n == 0) {
                if (dropUnstorable)
                    continue;
                out.storable = false;
                return;
            }
            const size_t at = out.bytes.size();
            out.bytes.resize(at + static_cast<size_t>(n));
            encodeInto(kind, encoding, cp, out.bytes.data(), static_cast<int32_t>(at) + n,
                       static_cast<int32_t>(at));
            ++out.length;
        }
    });
    checkedLength(static_cast<int64_t>(out.bytes.size()));
    return out;
}

uint8_t* newTextBuffer(int32_t byteLength, const ICharEncoding* encoding) {
    const int32_t zero = encoding->getEncodedLength(0);
    const int32_t unit = zero > 0 ? zero : 1;
    const int32_t padding = (unit - byteLength % unit) % unit;
    const int32_t size = checkedLength(int64_t(byteLength) + padding + zero);
    uint8_t* buffer = new uint8_t[static_cast<size_t>(size > 0 ? size : 1)];
    std::memset(buffer + byteLength, 0, static_cast<size_t>(size - byteLength));
    return buffer;
}

P<IString> adoptText(uint8_t* buffer, int32_t byteLength, int32_t length,
                     const ICharEncoding* encoding) {
    try {
        return P<IString>(
            CString::newString(buffer, byteLength, length, true, encoding, CString::kAdopt));
    } catch (...) {
        delete[] buffer;
        throw;
    }
}

int32_t joinedLength(Kind kind, const ICharEncoding* encoding, const uint8_t* text,
                     int32_t byteLength, int32_t counted, bool piecesTouch) {
    if (!piecesTouch || kind == Kind::kLatin1 || kind == Kind::kCodePage || kind == Kind::kUtf32)
        return counted;
    return encoding->countChars(text, byteLength, 0);
}

P<IString> emptyLatin1String() {
    static const uint8_t empty[1] = {0};
    return P<IString>(CString::newString(empty, 0, 0, false, latin1Encoding(), CString::kReference));
}

}  // namespace zimra::detail
