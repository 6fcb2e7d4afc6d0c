// Building strings with a text put in: appended, prepended, or in place of a range.
#include "StringOps.h"

namespace zimra {

using detail::Kind;
using detail::Text;
using detail::textOf;

namespace {

// count characters from start replaced by text; the result is in s's encoding, or UTF-8 when
// the text holds a character that encoding cannot store. count -1 runs to the end. A start or a
// count reaching outside the string is cut back to its ends.
P<IString> replaceRangeOf(const CString& self, StringPos start, int32_t count, const Text& text,
                          bool dropUnstorable) {
    const Text s = textOf(self);
    const StringPos p = detail::clampPosition(s, start);
    int32_t n = count;
    if (n == -1)
        n = s.length - p.index;
    if (n < 0)
        n = 0;
    const detail::EncodedText put = detail::encodeText(text, s.kind, s.encoding, dropUnstorable);
    if (!put.storable) {
        // Once only: what UTF-8 cannot store either is left out of the copy.
        const P<CString> wide = self.toUTF8Copy();
        return replaceRangeOf(*wide, detail::positionOf(textOf(*wide), p.index), n, text, true);
    }
    const StringPos e = detail::advanceIn(s, p, n);
    // Bytes after the last whole unit (an odd byte of UTF-16) never decode; text put in after
    // them would be read out of step.
    const int32_t unit = s.encoding->getEncodedLength(0);
    const int32_t prefix = unit > 1 ? p.byteOffset - p.byteOffset % unit : p.byteOffset;
    const int32_t suffix = s.byteLength - (e.byteOffset > prefix ? e.byteOffset : prefix);
    const int32_t bytes = detail::checkedLength(int64_t(prefix) +
                                                static_cast<int64_t>(put.bytes.size()) + suffix);
    uint8_t* buffer = detail::newTextBuffer(bytes, s.encoding);
    uint8_t* out = buffer;
    std::memcpy(out, s.data, static_cast<size_t>(prefix));
    out += prefix;
    if (!put.bytes.empty())
        std::memcpy(out, put.bytes.data(), put.bytes.size());
    out += put.bytes.size();
    std::memcpy(out, s.data + s.byteLength - suffix, static_cast<size_t>(suffix));
    const int32_t chars =
        detail::joinedLength(s.kind, s.encoding, buffer, bytes,
                             s.length - (e.index - p.index) + put.length, put.bytes.empty());
    return detail::adoptText(buffer, bytes, chars, s.encoding);
}

P<IString> replaceRangeIn(const CString& self, StringPos start, int32_t count, const Text& text) {
    return replaceRangeOf(self, start, count, text, detail::kindOf(self.peekEncoding()) == Kind::kUtf8);
}

}  // namespace

#define ZIMRA_INSERT_FORMS(Type)                                                                 \
    P<IString> CString::append(Type text) const {                                               \
        return replaceRangeIn(*this, {length, byteLength}, 0, textOf(text));                    \
    }                                                                                            \
    P<IString> CString::prepend(Type text) const {                                              \
        return replaceRangeIn(*this, kStringStart, 0, textOf(text));                            \
    }                                                                                            \
    P<IString> CString::replaceRange(StringPos start, int32_t count, Type text) const {         \
        return replaceRangeIn(*this, start, count, textOf(text));                                \
    }                                                                                            \
    P<IString> CString::replaceRange(int32_t start, int32_t count, Type text) const {           \
        return replaceRange(getPosition(start), count, text);                                    \
    }

ZIMRA_INSERT_FORMS(const char16_t*)
ZIMRA_INSERT_FORMS(const char*)
ZIMRA_INSERT_FORMS(const IString&)

#undef ZIMRA_INSERT_FORMS

}  // namespace zimra
