// The machinery the string operations share: operands, inline codecs chosen by encoding, case
// folding, safe positions and the forward and backward searches every family builds on.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "SharedEncodings.h"
#include "zimra/CString.h"
#include "zimra/CUnicodeTable.h"
#include "zimra/CharCodec.h"
#include "zimra/String.h"
#include "zimra/StringPos.h"
#include "zimra/TTextList.h"
#include "zimra/TTextRef.h"

namespace zimra::detail {

// The encodings with an inline codec; any other goes through the virtual interface.
enum class Kind : uint8_t { kUtf8, kUtf16, kUtf32, kLatin1, kCodePage, kOther };

Kind kindOf(const ICharEncoding* encoding);

// A text to read: its bytes, their encoding, and the character count when it is known (-1 when
// not). Operands are read in place; nothing is copied to make one.
struct Text {
    const uint8_t* data = nullptr;
    int32_t byteLength = 0;
    const ICharEncoding* encoding = nullptr;
    int32_t length = -1;
    Kind kind = Kind::kOther;
};

Text textOf(const CString& s);
Text textOf(const IString& s);
// Null pointers are read as empty texts.
Text textOf(const char* latin1);
Text textOf(const char16_t* utf16);
Text textOf(TTextRef<char>* set);
Text textOf(TTextRef<char16_t>* set);
Text textOf(TTextRef<char32_t>* set);

inline Text listItem(TTextList<const char*>& list, int32_t i) { return textOf(list.items[i]); }
inline Text listItem(TTextList<const char16_t*>& list, int32_t i) { return textOf(list.items[i]); }
inline Text listItem(TTextList<String>& list, int32_t i) { return textOf(*list.items[i]); }

// The number of entries, resolved once and stored back; 0 for a list without items.
template <class T>
int32_t listCount(TTextList<T>& list) {
    if (list.items == nullptr)
        return 0;
    return list.resolveCount();
}

// Simple lower-case mapping; code points outside the table stay as they are.
inline uint32_t foldCase(uint32_t cp) {
    return cp + static_cast<uint32_t>(gUnicodeTable.getLowerDelta(cp));
}

// ---------------------------------------------------------------------------------------------
// Codecs: the encodings' own inline routines, so that hot loops decode without a virtual call.

struct Utf8Codec {
    int32_t next(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return utf8DecodeNextValid(cp, d, n, p);
    }
    int32_t prev(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return utf8DecodePrevValid(cp, d, n, p);
    }
};

struct Utf16Codec {
    int32_t next(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return utf16DecodeNextValid(cp, d, n, p);
    }
    int32_t prev(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return utf16DecodePrevValid(cp, d, n, p);
    }
};

struct Utf32Codec {
    int32_t next(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return utf32DecodeNextValid(cp, d, n, p);
    }
    int32_t prev(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return utf32DecodePrevValid(cp, d, n, p);
    }
};

struct Latin1Codec {
    int32_t next(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return latin1DecodeNextValid(cp, d, n, p);
    }
    int32_t prev(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return latin1DecodePrevValid(cp, d, n, p);
    }
};

// Backward walks are never asked of it: callers test canDecodeBackward first.
struct CodePageCodec {
    const ICharEncoding* encoding;
    int32_t next(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return codePageDecodeNextValid(cp, d, n, p);
    }
    int32_t prev(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return encoding->decodePrevValidChar(cp, d, n, p);
    }
};

struct VirtualCodec {
    const ICharEncoding* encoding;
    int32_t next(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return encoding->decodeNextValidChar(cp, d, n, p);
    }
    int32_t prev(uint32_t& cp, const uint8_t* d, int32_t n, int32_t p) const {
        return encoding->decodePrevValidChar(cp, d, n, p);
    }
};

template <class F>
decltype(auto) withCodec(const Text& t, F&& f) {
    switch (t.kind) {
    case Kind::kUtf8:
        return f(Utf8Codec{});
    case Kind::kUtf16:
        return f(Utf16Codec{});
    case Kind::kUtf32:
        return f(Utf32Codec{});
    case Kind::kLatin1:
        return f(Latin1Codec{});
    case Kind::kCodePage:
        return f(CodePageCodec{t.encoding});
    default:
        return f(VirtualCodec{t.encoding});
    }
}

// The character count of an operand, counted once when it was not known.
int32_t resolveLength(Text& t);

// ---------------------------------------------------------------------------------------------
// Positions

// The position of p's index, when p's byte offset does not belong to it (a position made by a caller's
// arithmetic, or taken from another string): the index counts. p lies inside the text.
StringPos agreeingPosition(const Text& t, StringPos p);

// A start made safe for the text: an index of -1 is the end, anything before the start is the
// start and anything past the end is the end; inside the text the byte offset is made to match the
// index, so that nothing found from it lies past the end.
inline StringPos clampPosition(const Text& t, StringPos p) {
    if (p.index == -1 || p.index > t.length || p.byteOffset > t.byteLength)
        return {t.length, t.byteLength};
    if (p.index < 0 || p.byteOffset < 0)
        return {0, 0};
    return agreeingPosition(t, p);
}

// The position of a character index, clamped into 0..length; -1 stays (-1, -1).
StringPos positionOf(const Text& t, int32_t index);
// count characters on from p (backwards when negative), clamped to the text.
StringPos advanceIn(const Text& t, StringPos p, int32_t count);

// ---------------------------------------------------------------------------------------------
// Decoded operands

// The code points of a text, folded when asked; kept inline when short.
class CodePoints {
public:
    CodePoints() = default;
    CodePoints(const Text& t, bool fold) { assign(t, fold); }
    CodePoints(const CodePoints&) = delete;
    CodePoints& operator=(const CodePoints&) = delete;

    void assign(const Text& t, bool fold);
    const uint32_t* data() const { return items; }
    int32_t size() const { return count; }
    bool empty() const { return count == 0; }

private:
    static constexpr int32_t kInline = 32;
    uint32_t local[kInline];
    std::unique_ptr<uint32_t[]> heap;
    uint32_t* items = local;
    int32_t count = 0;
};

// The members of a character set, folded when asked. indexOf gives the place of a (folded) code
// point's first occurrence in the set, or -1.
class CharSet {
public:
    CharSet(const Text& t, bool fold);

    bool empty() const { return members.empty(); }
    int32_t indexOf(uint32_t cp) const {
        if (cp < 128 && !(ascii[cp >> 6] >> (cp & 63) & 1))
            return -1;
        const uint32_t* m = members.data();
        for (int32_t i = 0, n = members.size(); i < n; ++i) {
            if (m[i] == cp)
                return i;
        }
        return -1;
    }

private:
    CodePoints members;
    uint64_t ascii[2] = {0, 0};
};

// ---------------------------------------------------------------------------------------------
// Searches over a subject text whose length is known. A match is [start, end); a start index of
// -1 means none. Starts given to them are already clamped.

struct Match {
    StringPos start{-1, -1};
    StringPos end{-1, -1};
    bool found() const { return start.index >= 0; }
};

// A needle encoded the way a UTF-8 or UTF-16 text encodes it, for exact searches by bytes; kept
// by callers that search for the same needle again and again.
class EncodedNeedle {
public:
    EncodedNeedle() = default;
    EncodedNeedle(const EncodedNeedle&) = delete;
    EncodedNeedle& operator=(const EncodedNeedle&) = delete;

    // false when a character cannot be encoded, and so never occurs in decoded text.
    bool prepare(Kind kind, const uint32_t* needle, int32_t n);
    Kind kind() const { return encodedFor; }
    bool possible() const { return storable; }
    const uint8_t* data() const { return bytes; }
    int32_t size() const { return count; }

private:
    static constexpr int32_t kInline = 64;
    uint8_t local[kInline];
    std::unique_ptr<uint8_t[]> heap;
    uint8_t* bytes = local;
    int32_t count = 0;
    Kind encodedFor = Kind::kOther;
    bool storable = false;
};

// Every non-overlapping occurrence of a non-empty run of (folded, when fold) code points from
// from on, from left to right, handed to sink until it answers false. encoded, when given, keeps
// the needle's bytes from one call to the next.
using MatchSink = bool (*)(void* context, const Match& m);
void findEachRun(const Text& s, StringPos from, const uint32_t* needle, int32_t n, bool fold,
                 EncodedNeedle* encoded, MatchSink sink, void* context);

template <class F>
void findEachRun(const Text& s, StringPos from, const uint32_t* needle, int32_t n, bool fold,
                 EncodedNeedle* encoded, F&& onMatch) {
    findEachRun(
        s, from, needle, n, fold, encoded,
        [](void* context, const Match& m) {
            return (*static_cast<std::remove_reference_t<F>*>(context))(m);
        },
        const_cast<void*>(static_cast<const void*>(&onMatch)));
}

// The first such occurrence.
Match findRun(const Text& s, StringPos from, const uint32_t* needle, int32_t n, bool fold,
              EncodedNeedle* encoded = nullptr);
// The last occurrence that begins at or before the index limit (limit within 0..length - n).
Match findRunLast(const Text& s, int32_t limit, StringPos limitPos, const uint32_t* needle,
                  int32_t n, bool fold);
// The first set member at or after from; which receives the member's index.
Match findInSet(const Text& s, StringPos from, const CharSet& set, bool fold, int32_t& which);
// The last set member at or before the index of from (-1: anywhere).
Match findInSetLast(const Text& s, StringPos from, const CharSet& set, bool fold, int32_t& which);
// The last occurrence of a (folded) character at or before the index of from (-1: anywhere).
Match findCharLast(const Text& s, StringPos from, uint32_t ch, bool fold);

// The first and last characters that are not ch (not in the set); none when there is none. ch is
// already folded when fold is set.
StringPos findFirstNot(const Text& s, const CharSet* set, uint32_t ch, bool fold);
Match findLastNot(const Text& s, const CharSet* set, uint32_t ch, bool fold);

// The forward search of a text operand from a start: an empty needle is found at the start itself.
Match findText(const Text& s, StringPos from, const Text& needle, bool fold);
// The earliest entry of a list (on a tie the earlier one) at or after from; which gets its index.
template <class T>
Match findInList(const Text& s, StringPos from, TTextList<T>& list, bool fold, int32_t& which,
                 bool skipEmpty = false) {
    Match best;
    which = -1;
    const int32_t n = listCount(list);
    for (int32_t i = 0; i < n; ++i) {
        const Text item = listItem(list, i);
        if (skipEmpty && item.byteLength == 0)
            continue;
        const CodePoints needle(item, fold);
        if (needle.empty()) {
            if (skipEmpty)
                continue;
            if (!best.found() || from.index < best.start.index) {
                best = {from, from};
                which = i;
            }
            continue;
        }
        const Match m = findRun(s, from, needle.data(), needle.size(), fold);
        if (m.found() && (!best.found() || m.start.index < best.start.index)) {
            best = m;
            which = i;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Matchers: the searches that replacing and counting repeat from one match to the next. An
// empty text, or an empty entry of a list, never matches: it would match again at the same place
// for ever.

class TextMatcher {
public:
    TextMatcher(const Text& t, bool fold) : needle(t, fold), fold(fold) {}
    TextMatcher(uint32_t ch, bool fold) : fold(fold) {
        const uint32_t folded = fold ? foldCase(ch) : ch;
        needle.assign({reinterpret_cast<const uint8_t*>(&folded), 4, utf32Encoding(), 1,
                       Kind::kUtf32},
                      false);
    }
    bool empty() const { return needle.empty(); }
    Match next(const Text& s, StringPos from) const {
        if (needle.empty())
            return {};
        return findRun(s, from, needle.data(), needle.size(), fold, &encoded);
    }
    // Every occurrence from the start, to onMatch until it answers false.
    template <class F>
    void forEach(const Text& s, F&& onMatch) const {
        if (!needle.empty())
            findEachRun(s, kStringStart, needle.data(), needle.size(), fold, &encoded, onMatch);
    }

private:
    CodePoints needle;
    bool fold;
    mutable EncodedNeedle encoded;
};

class SetMatcher {
public:
    SetMatcher(const Text& t, bool fold) : set(t, fold), fold(fold) {}
    bool empty() const { return set.empty(); }
    Match next(const Text& s, StringPos from) const {
        int32_t which;
        return findInSet(s, from, set, fold, which);
    }

    template <class F>
    void forEach(const Text& s, F&& onMatch) const {
        for (StringPos from = kStringStart;;) {
            const Match m = next(s, from);
            if (!m.found() || !onMatch(m))
                return;
            from = m.end;
        }
    }

private:
    CharSet set;
    bool fold;
};

class ListMatcher {
public:
    template <class T>
    ListMatcher(TTextList<T>& list, bool fold) : fold(fold) {
        const int32_t n = listCount(list);
        for (int32_t i = 0; i < n; ++i) {
            auto entry = std::make_unique<Entry>();
            entry->needle.assign(listItem(list, i), fold);
            if (!entry->needle.empty())
                entries.push_back(std::move(entry));
        }
    }
    bool empty() const { return entries.empty(); }
    // The earliest entry; on a tie the one that stands first in the list.
    Match next(const Text& s, StringPos from) const {
        Match best;
        for (const auto& entry : entries) {
            const Match m = findRun(s, from, entry->needle.data(), entry->needle.size(), fold,
                                    &entry->encoded);
            if (m.found() && (!best.found() || m.start.index < best.start.index))
                best = m;
        }
        return best;
    }

    template <class F>
    void forEach(const Text& s, F&& onMatch) const {
        for (StringPos from = kStringStart;;) {
            const Match m = next(s, from);
            if (!m.found() || !onMatch(m))
                return;
            from = m.end;
        }
    }

private:
    struct Entry {
        CodePoints needle;
        EncodedNeedle encoded;
    };
    std::vector<std::unique_ptr<Entry>> entries;
    bool fold;
};

// ---------------------------------------------------------------------------------------------
// Encoding into a result

// The byte count of a code point in the encoding; 0 when it cannot be stored. Latin-1 stores
// every code point, those above U+00FF as '?'.
inline int32_t encodedLength(Kind kind, const ICharEncoding* encoding, uint32_t cp) {
    switch (kind) {
    case Kind::kUtf8:
        return utf8EncodedLength(cp);
    case Kind::kUtf16:
        return utf16EncodedLength(cp);
    case Kind::kUtf32:
    case Kind::kLatin1:
        return kind == Kind::kUtf32 ? 4 : 1;
    case Kind::kCodePage:
        return codePageEncodedLength(cp);
    default:
        return encoding->getEncodedLength(cp);
    }
}

inline int32_t encodeInto(Kind kind, const ICharEncoding* encoding, uint32_t cp, uint8_t* buffer,
                          int32_t capacity, int32_t position) {
    switch (kind) {
    case Kind::kUtf8:
        return utf8Encode(cp, buffer, capacity, position);
    case Kind::kUtf16:
        return utf16Encode(cp, buffer, capacity, position);
    case Kind::kUtf32:
        return utf32Encode(cp, buffer, capacity, position);
    case Kind::kLatin1:
        return latin1Encode(cp, buffer, capacity, position);
    case Kind::kCodePage:
        return codePageEncode(cp, buffer, capacity, position);
    default:
        return encoding->encodeChar(cp, buffer, capacity, position);
    }
}

// A text encoded into the encoding of a result. Characters the encoding cannot store make it
// unstorable, unless they are to be dropped (the UTF-8 fallback drops what not even it can hold).
struct EncodedText {
    std::vector<uint8_t> bytes;
    int32_t length = 0;
    bool storable = true;
};
EncodedText encodeText(const Text& t, Kind kind, const ICharEncoding* encoding, bool dropUnstorable);

// ---------------------------------------------------------------------------------------------
// Building results

// A buffer for byteLength bytes of text in the encoding, with the encoding's zero character (and
// zero padding up to a whole unit) already written after them.
uint8_t* newTextBuffer(int32_t byteLength, const ICharEncoding* encoding);
// A new owning, terminated string over such a buffer; the buffer is freed if that fails.
P<IString> adoptText(uint8_t* buffer, int32_t byteLength, int32_t length,
                     const ICharEncoding* encoding);
// The character count of text built by joining pieces of a string. Counting by arithmetic is exact
// except where nothing was put between two pieces of a variable-width text: units that did not
// decode on either side (a cut-off sequence, an unpaired surrogate) may then meet and form a
// character, so the joined text is counted anew.
int32_t joinedLength(Kind kind, const ICharEncoding* encoding, const uint8_t* text,
                     int32_t byteLength, int32_t counted, bool piecesTouch);
// The empty result of trimming: Latin-1 over a static empty text.
P<IString> emptyLatin1String();
// Adds with a check against the 32-bit byte lengths of strings.
int32_t checkedLength(int64_t bytes);

}  // namespace zimra::detail
