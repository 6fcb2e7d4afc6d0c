// Replacing every occurrence of a text, a character, a list entry or a set member in a string.
#include "StringOps.h"

namespace zimra {

using detail::Kind;
using detail::Match;
using detail::Text;
using detail::textOf;

namespace {

struct Span {
    int32_t from;
    int32_t to;
};

// The byte ranges of the matches, in order; the first ones kept without an allocation.
class Spans {
public:
    void add(Span s) {
        if (count < kInline)
            local[count] = s;
        else
            more.push_back(s);
        ++count;
    }
    int32_t size() const { return count; }
    Span operator[](int32_t i) const {
        return i < kInline ? local[i] : more[static_cast<size_t>(i - kInline)];
    }

private:
    static constexpr int32_t kInline = 64;
    Span local[kInline];
    std::vector<Span> more;
    int32_t count = 0;
};

// The replacement as text, or as one code point.
struct Replacement {
    const Text* text;
    uint32_t ch;

    detail::EncodedText encodeFor(const Text& s, bool dropUnstorable) const {
        if (text)
            return detail::encodeText(*text, s.kind, s.encoding, dropUnstorable);
        const Text one{reinterpret_cast<const uint8_t*>(&ch), 4, detail::utf32Encoding(), 1,
                       Kind::kUtf32};
        return detail::encodeText(one, s.kind, s.encoding, dropUnstorable);
    }
};

template <class Matcher>
P<IString> replaceEach(const CString& self, const Matcher& matcher, const Replacement& by,
                       bool dropUnstorable) {
    const Text s = textOf(self);
    if (matcher.empty())
        return P<IString>(const_cast<CString*>(&self));
    Spans spans;
    int64_t removedBytes = 0;
    int64_t removedChars = 0;
    matcher.forEach(s, [&](const Match& m) {
        spans.add({m.start.byteOffset, m.end.byteOffset});
        removedBytes += m.end.byteOffset - m.start.byteOffset;
        removedChars += m.end.index - m.start.index;
        return true;
    });
    const int32_t matches = spans.size();
    if (matches == 0)
        return P<IString>(const_cast<CString*>(&self));
    const detail::EncodedText put = by.encodeFor(s, dropUnstorable);
    if (!put.storable) {
        // The matches are looked for anew in the copy; what UTF-8 cannot store is left out.
        const P<CString> wide = self.toUTF8Copy();
        return replaceEach(*wide, matcher, by, true);
    }
    const int64_t putBytes = static_cast<int64_t>(put.bytes.size());
    const int32_t bytes = detail::checkedLength(s.byteLength + matches * putBytes - removedBytes);
    const int32_t chars =
        static_cast<int32_t>(s.length + int64_t(matches) * put.length - removedChars);
    uint8_t* buffer = detail::newTextBuffer(bytes, s.encoding);
    uint8_t* out = buffer;
    int32_t copied = 0;
    for (int32_t i = 0; i < matches; ++i) {
        const Span span = spans[i];
        std::memcpy(out, s.data + copied, static_cast<size_t>(span.from - copied));
        out += span.from - copied;
        if (putBytes > 0) {
            std::memcpy(out, put.bytes.data(), static_cast<size_t>(putBytes));
            out += putBytes;
        }
        copied = span.to;
    }
    std::memcpy(out, s.data + copied, static_cast<size_t>(s.byteLength - copied));
    return detail::adoptText(
        buffer, bytes,
        detail::joinedLength(s.kind, s.encoding, buffer, bytes, chars, putBytes == 0),
        s.encoding);
}

template <class Matcher>
P<IString> replaceIn(const CString& self, const Matcher& matcher, const Replacement& by) {
    return replaceEach(self, matcher, by, detail::kindOf(self.peekEncoding()) == Kind::kUtf8);
}

}  // namespace

#define ZIMRA_REPLACE_TEXT_FORMS(Find, Replace)                                                  \
    P<IString> CString::replaceAll(Find find, Replace replacement) const {                      \
        const Text by = textOf(replacement);                                                     \
        return replaceIn(*this, detail::TextMatcher(textOf(find), false), {&by, 0});             \
    }                                                                                            \
    P<IString> CString::replaceAllNoCase(Find find, Replace replacement) const {                \
        const Text by = textOf(replacement);                                                     \
        return replaceIn(*this, detail::TextMatcher(textOf(find), true), {&by, 0});              \
    }

ZIMRA_REPLACE_TEXT_FORMS(const char16_t*, const char16_t*)
ZIMRA_REPLACE_TEXT_FORMS(const char*, const char*)
ZIMRA_REPLACE_TEXT_FORMS(const IString&, const IString&)

#undef ZIMRA_REPLACE_TEXT_FORMS

P<IString> CString::replaceAll(uint32_t find, uint32_t replacement) const {
    return replaceIn(*this, detail::TextMatcher(find, false), {nullptr, replacement});
}

P<IString> CString::replaceAllNoCase(uint32_t find, uint32_t replacement) const {
    return replaceIn(*this, detail::TextMatcher(find, true), {nullptr, replacement});
}

#define ZIMRA_REPLACE_LIST_FORMS(List, Replace)                                                  \
    P<IString> CString::replaceAnyOf(List list, Replace replacement) const {                    \
        const Text by = textOf(replacement);                                                     \
        return replaceIn(*this, detail::ListMatcher(list, false), {&by, 0});                     \
    }                                                                                            \
    P<IString> CString::replaceAnyOfNoCase(List list, Replace replacement) const {              \
        const Text by = textOf(replacement);                                                     \
        return replaceIn(*this, detail::ListMatcher(list, true), {&by, 0});                      \
    }

ZIMRA_REPLACE_LIST_FORMS(TTextList<const char16_t*>&, const char16_t*)
ZIMRA_REPLACE_LIST_FORMS(TTextList<const char*>&, const char*)
ZIMRA_REPLACE_LIST_FORMS(TTextList<String>&, const IString&)

#undef ZIMRA_REPLACE_LIST_FORMS

#define ZIMRA_REPLACE_SET_FORMS(Set)                                                             \
    P<IString> CString::replaceAnyCharOf(Set set, const IString& replacement) const {           \
        const Text by = textOf(replacement);                                                     \
        return replaceIn(*this, detail::SetMatcher(textOf(set), false), {&by, 0});               \
    }                                                                                            \
    P<IString> CString::replaceAnyCharOf(Set set, uint32_t replacement) const {                 \
        return replaceIn(*this, detail::SetMatcher(textOf(set), false), {nullptr, replacement}); \
    }                                                                                            \
    P<IString> CString::replaceAnyCharOfNoCase(Set set, const IString& replacement) const {     \
        const Text by = textOf(replacement);                                                     \
        return replaceIn(*this, detail::SetMatcher(textOf(set), true), {&by, 0});                \
    }                                                                                            \
    P<IString> CString::replaceAnyCharOfNoCase(Set set, uint32_t replacement) const {           \
        return replaceIn(*this, detail::SetMatcher(textOf(set), true), {nullptr, replacement});  \
    }

ZIMRA_REPLACE_SET_FORMS(TTextRef<char16_t>*)
ZIMRA_REPLACE_SET_FORMS(TTextRef<char>*)
ZIMRA_REPLACE_SET_FORMS(TTextRef<char32_t>*)

#undef ZIMRA_REPLACE_SET_FORMS

}  // namespace zimra
