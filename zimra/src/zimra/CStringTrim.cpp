// Trimming a run of one character, or of the members of a set, from either end of a string.
#include "StringOps.h"

namespace zimra {

using detail::CharSet;
using detail::Text;
using detail::textOf;

namespace {

// A view of what is left, or an empty Latin-1 string when nothing is.
P<IString> trimmed(const CString& self, const CharSet* set, uint32_t ch, bool fold, bool atStart,
                   bool atEnd) {
    const Text s = textOf(self);
    if (fold)
        ch = detail::foldCase(ch);
    StringPos from = kStringStart;
    StringPos to = kStringEnd;
    if (atStart) {
        from = detail::findFirstNot(s, set, ch, fold);
        if (from.index < 0)
            return detail::emptyLatin1String();
    }
    if (atEnd) {
        const detail::Match last = detail::findLastNot(s, set, ch, fold);
        if (!last.found())
            return detail::emptyLatin1String();
        to = last.end;
    }
    return self.CString::slice(from, to).getPointer();
}

P<IString> trimmedBySet(const CString& self, const Text& members, bool fold, bool atStart,
                        bool atEnd) {
    const CharSet set(members, fold);
    return trimmed(self, &set, 0, fold, atStart, atEnd);
}

}  // namespace

P<IString> CString::trim(uint32_t ch) const { return trimmed(*this, nullptr, ch, false, true, true); }
P<IString> CString::trimNoCase(uint32_t ch) const {
    return trimmed(*this, nullptr, ch, true, true, true);
}
P<IString> CString::trimStart(uint32_t ch) const {
    return trimmed(*this, nullptr, ch, false, true, false);
}
P<IString> CString::trimStartNoCase(uint32_t ch) const {
    return trimmed(*this, nullptr, ch, true, true, false);
}
P<IString> CString::trimEnd(uint32_t ch) const {
    return trimmed(*this, nullptr, ch, false, false, true);
}
P<IString> CString::trimEndNoCase(uint32_t ch) const {
    return trimmed(*this, nullptr, ch, true, false, true);
}

#define ZIMRA_TRIM_SET_FORMS(Set)                                                                \
    P<IString> CString::trim(Set set) const {                                                    \
        return trimmedBySet(*this, textOf(set), false, true, true);                              \
    }                                                                                            \
    P<IString> CString::trimNoCase(Set set) const {                                              \
        return trimmedBySet(*this, textOf(set), true, true, true);                               \
    }                                                                                            \
    P<IString> CString::trimStart(Set set) const {                                               \
        return trimmedBySet(*this, textOf(set), false, true, false);                             \
    }                                                                                            \
    P<IString> CString::trimStartNoCase(Set set) const {                                         \
        return trimmedBySet(*this, textOf(set), true, true, false);                              \
    }                                                                                            \
    P<IString> CString::trimEnd(Set set) const {                                                 \
        return trimmedBySet(*this, textOf(set), false, false, true);                             \
    }                                                                                            \
    P<IString> CString::trimEndNoCase(Set set) const {                                           \
        return trimmedBySet(*this, textOf(set), true, false, true);                              \
    }

ZIMRA_TRIM_SET_FORMS(TTextRef<char16_t>*)
ZIMRA_TRIM_SET_FORMS(TTextRef<char>*)
ZIMRA_TRIM_SET_FORMS(TTextRef<char32_t>*)

#undef ZIMRA_TRIM_SET_FORMS

}  // namespace zimra
