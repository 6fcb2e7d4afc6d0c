// Comparing strings: by code points, with and without case, as prefixes and suffixes, and by locale.
#include <cwchar>
#include <string>

#include "StringOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zimra {

using detail::Kind;
using detail::Text;
using detail::textOf;

namespace {

// Text as handed to the platform's collation, which works on wide characters.
std::wstring toPlatformWide(const Text& t, bool lower) {
    std::wstring out;
    if (t.length > 0)
        out.reserve(static_cast<size_t>(t.length));
    detail::withCodec(t, [&](const auto& c) {
        int32_t pos = 0;
        uint32_t cp;
        for (;;) {
            const int32_t next = c.next(cp, t.data, t.byteLength, pos);
            if (next < 0)
                break;
            if (lower)
                cp += static_cast<uint32_t>(gUnicodeTable.getLowerDelta(cp));
            out.push_back(static_cast<wchar_t>(cp));
            pos = next;
        }
    });
    return out;
}

int32_t collateTexts(const Text& a, const Text& b, bool lower) {
    const std::wstring x = toPlatformWide(a, lower);
    const std::wstring y = toPlatformWide(b, lower);
    return std::wcscoll(x.c_str(), y.c_str());
}

Text codePageText(const char* text) {
    Text t = textOf(text);
    t.encoding = detail::codePageEncoding();
    t.kind = Kind::kCodePage;
    return t;
}

// Both texts are read in step; the caller has placed both readers. count -1: no limit.
struct Side {
    const uint8_t* data;
    int32_t length;
    int32_t pos;
};

// Advances over blocks that are equal after folding A-Z, as long as both sides hold ASCII only;
// i counts the characters passed.
struct NoSkip {
    static constexpr bool kActive = false;
    void operator()(Side&, Side&, int32_t&, int32_t) const {}
};

#if defined(__SSE2__)
inline __m128i lowerBytes(__m128i v) {
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
    return _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
}

inline __m128i lowerUnits(__m128i v) {
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('A' - 1)),
                                        _mm_cmplt_epi16(v, _mm_set1_epi16('Z' + 1)));
    return _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi16(0x20)));
}

struct Utf8FoldSkip {
    static constexpr bool kActive = true;
    void operator()(Side& a, Side& b, int32_t& i, int32_t count) const {
        while ((count < 0 || count - i >= 16) && a.length - a.pos >= 16 && b.length - b.pos >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data + a.pos));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data + b.pos));
            if (_mm_movemask_epi8(_mm_or_si128(x, y)) != 0)
                return;
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(lowerBytes(x), lowerBytes(y))) != 0xFFFF)
                return;
            a.pos += 16;
            b.pos += 16;
            i += 16;
        }
    }
};

struct Utf16FoldSkip {
    static constexpr bool kActive = true;
    void operator()(Side& a, Side& b, int32_t& i, int32_t count) const {
        const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
        while ((count < 0 || count - i >= 8) && a.length - a.pos >= 16 && b.length - b.pos >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data + a.pos));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data + b.pos));
            const __m128i high = _mm_and_si128(_mm_or_si128(x, y), nonAscii);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                return;
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(lowerUnits(x), lowerUnits(y))) != 0xFFFF)
                return;
            a.pos += 16;
            b.pos += 16;
            i += 8;
        }
    }
};
#else
using Utf8FoldSkip = NoSkip;
using Utf16FoldSkip = NoSkip;
#endif

// The comparison routine: -1, 0 or 1 by code points; with prefix set, the other text running out
// first is a match. Folding maps only characters that differ.
template <class CA, class CB, class Skip = NoSkip>
int32_t compareWith(const CA& ca, Side a, const CB& cb, Side b, int32_t count, bool prefix,
                    bool fold, const Skip& skip = Skip{}) {
    int32_t retry = 0;
    for (int32_t i = 0;; ++i) {
        if (Skip::kActive && i >= retry) {
            skip(a, b, i, count);
            retry = i + 8;
        }
        if (count >= 0 && i >= count)
            return 0;
        uint32_t y;
        const int32_t nextB = cb.next(y, b.data, b.length, b.pos);
        uint32_t x;
        if (nextB < 0) {
            if (prefix)
                return 0;
            return ca.next(x, a.data, a.length, a.pos) >= 0 ? 1 : 0;
        }
        const int32_t nextA = ca.next(x, a.data, a.length, a.pos);
        if (nextA < 0)
            return -1;
        if (x != y) {
            if (fold) {
                x = detail::foldCase(x);
                y = detail::foldCase(y);
            }
            if (x != y)
                return x < y ? -1 : 1;
        }
        a.pos = nextA;
        b.pos = nextB;
    }
}

// The number of leading bytes two buffers share.
int32_t commonPrefix(const uint8_t* a, const uint8_t* b, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    while (n - i >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const uint32_t same = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        if (same != 0xFFFF)
            return i + __builtin_ctz(~same);
        i += 16;
    }
#endif
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Where two texts of the same variable-width encoding, equal in their first k bytes, can both be
// decoded from without changing what a decoder from their starts would see: a place that decoder
// visits whose decoding reads only bytes of the equal part.
int32_t resumePoint(Kind kind, const uint8_t* a, int32_t k) {
    int32_t q = k - 4;
    if (q <= 0)
        return 0;
    if (kind == Kind::kUtf8) {
        // A byte that is no continuation byte is never inside a character the decoder took.
        while (q > 0 && codec::isContinuationByte(a[q]))
            --q;
        return q;
    }
    // UTF-16: only a low surrogate can be the inside of a pair.
    q -= q % 2;
    if (q >= 2 && codec::isLowSurrogate(codec::loadUnit16(a + q)) &&
        codec::isHighSurrogate(codec::loadUnit16(a + q - 2)))
        q -= 2;
    return q;
}

int32_t compareTexts(const Text& self, StringPos start, Text other, int32_t count, bool prefix,
                     bool fold) {
    const StringPos at = detail::clampPosition(self, start);
    Side a{self.data, self.byteLength, at.byteOffset};
    Side b{other.data, other.byteLength, 0};
    if (self.kind == other.kind) {
        const Kind kind = self.kind;
        if (!fold && count < 0 &&
            (kind == Kind::kUtf8 || kind == Kind::kUtf16 || kind == Kind::kLatin1 ||
             kind == Kind::kCodePage)) {
            // Equal bytes are equal characters; decoding starts shortly before the first
            // difference.
            const int32_t n = std::min(a.length - a.pos, b.length);
            const int32_t k = commonPrefix(a.data + a.pos, b.data, n);
            const int32_t q =
                (kind == Kind::kLatin1 || kind == Kind::kCodePage) ? k : resumePoint(kind, a.data + a.pos, k);
            a.pos += q;
            b.pos += q;
        }
        if (fold && kind == Kind::kUtf8)
            return compareWith(detail::Utf8Codec{}, a, detail::Utf8Codec{}, b, count, prefix, true,
                               Utf8FoldSkip{});
        if (fold && kind == Kind::kUtf16)
            return compareWith(detail::Utf16Codec{}, a, detail::Utf16Codec{}, b, count, prefix,
                               true, Utf16FoldSkip{});
    }
    return detail::withCodec(self, [&](const auto& ca) {
        return detail::withCodec(other, [&](const auto& cb) {
            return compareWith(ca, a, cb, b, count, prefix, fold);
        });
    });
}

bool equalTexts(const Text& self, StringPos start, Text other, int32_t count, bool fold) {
    if (count < 0 && other.length >= 0) {
        // Case folding maps one character to one, so different lengths never compare equal.
        const StringPos at = detail::clampPosition(self, start);
        if (self.length - at.index != other.length)
            return false;
    }
    return compareTexts(self, start, other, count, false, fold) == 0;
}

bool endsWithText(const Text& self, Text other, bool fold) {
    const int32_t n = detail::resolveLength(other);
    if (self.length < n)
        return false;
    StringPos from{-1, -1};
    if (self.encoding->canDecodeBackward()) {
        // Walking back n characters from the end is cheaper than counting to the suffix.
        from = detail::withCodec(self, [&](const auto& c) -> StringPos {
            int32_t pos = self.byteLength;
            uint32_t cp;
            for (int32_t k = 0; k < n; ++k) {
                pos = c.prev(cp, self.data, self.byteLength, pos);
                if (pos < 0)
                    return kStringStart;
            }
            return {self.length - n, pos};
        });
    } else {
        from = detail::positionOf(self, self.length - n);
    }
    return compareTexts(self, from, other, n, false, fold) == 0;
}

}  // namespace

#define ZIMRA_COMPARE_FORMS(Type, Arg, make)                                                     \
    int32_t CString::compare(Type text, StringPos start, int32_t count) const {                 \
        return compareTexts(textOf(*this), start, make(Arg), count, false, false);              \
    }                                                                                            \
    int32_t CString::compare(Type text, int32_t start, int32_t count) const {                   \
        return compare(text, getPosition(start), count);                                         \
    }                                                                                            \
    int32_t CString::compareNoCase(Type text, StringPos start, int32_t count) const {           \
        return compareTexts(textOf(*this), start, make(Arg), count, false, true);               \
    }                                                                                            \
    int32_t CString::compareNoCase(Type text, int32_t start, int32_t count) const {             \
        return compareNoCase(text, getPosition(start), count);                                   \
    }                                                                                            \
    bool CString::equals(Type text, StringPos start, int32_t count) const {                     \
        return equalTexts(textOf(*this), start, make(Arg), count, false);                       \
    }                                                                                            \
    bool CString::equals(Type text, int32_t start, int32_t count) const {                       \
        return equals(text, getPosition(start), count);                                          \
    }                                                                                            \
    bool CString::equalsNoCase(Type text, StringPos start, int32_t count) const {               \
        return equalTexts(textOf(*this), start, make(Arg), count, true);                        \
    }                                                                                            \
    bool CString::equalsNoCase(Type text, int32_t start, int32_t count) const {                 \
        return equalsNoCase(text, getPosition(start), count);                                    \
    }                                                                                            \
    bool CString::matchesAt(Type text, StringPos start) const {                                 \
        return compareTexts(textOf(*this), start, make(Arg), -1, true, false) == 0;             \
    }                                                                                            \
    bool CString::matchesAt(Type text, int32_t start) const {                                   \
        return matchesAt(text, getPosition(start));                                              \
    }                                                                                            \
    bool CString::matchesAtNoCase(Type text, StringPos start) const {                           \
        return compareTexts(textOf(*this), start, make(Arg), -1, true, true) == 0;              \
    }                                                                                            \
    bool CString::matchesAtNoCase(Type text, int32_t start) const {                             \
        return matchesAtNoCase(text, getPosition(start));                                        \
    }                                                                                            \
    bool CString::endsWith(Type text) const {                                                    \
        return endsWithText(textOf(*this), make(Arg), false);                                    \
    }                                                                                            \
    bool CString::endsWithNoCase(Type text) const {                                              \
        return endsWithText(textOf(*this), make(Arg), true);                                     \
    }

ZIMRA_COMPARE_FORMS(const char16_t*, text, textOf)
ZIMRA_COMPARE_FORMS(const char*, text, textOf)
ZIMRA_COMPARE_FORMS(const IString&, text, textOf)

#undef ZIMRA_COMPARE_FORMS

int32_t CString::collate(const char16_t* text) const {
    return collateTexts(textOf(*this), textOf(text), false);
}
int32_t CString::collate(const char* text) const {
    return collateTexts(textOf(*this), codePageText(text), false);
}
int32_t CString::collate(const IString& text) const {
    return collateTexts(textOf(*this), textOf(text), false);
}
int32_t CString::collateNoCase(const char16_t* text) const {
    return collateTexts(textOf(*this), textOf(text), true);
}
int32_t CString::collateNoCase(const char* text) const {
    return collateTexts(textOf(*this), codePageText(text), true);
}
int32_t CString::collateNoCase(const IString& text) const {
    return collateTexts(textOf(*this), textOf(text), true);
}

}  // namespace zimra
