// Searching strings forwards and backwards for a character, a text, any member of a character set
// or any entry of a list.
#include "StringOps.h"

namespace zimra {

using detail::CharSet;
using detail::CodePoints;
using detail::Match;
using detail::Text;
using detail::textOf;

namespace {

StringPos findChar(const Text& self, StringPos start, uint32_t ch, bool fold) {
    const uint32_t needle = fold ? detail::foldCase(ch) : ch;
    return detail::findRun(self, detail::clampPosition(self, start), &needle, 1, fold).start;
}

// The last occurrence of a text that begins at or before the start index (-1: anywhere).
Match findLastText(const Text& self, StringPos start, const Text& text, bool fold) {
    const CodePoints needle(text, fold);
    const int32_t m = needle.size();
    const int32_t last = self.length - m;
    if (last < 0)
        return {};
    const StringPos at = detail::clampPosition(self, start);
    if (start.index != -1 && at.index < last) {
        if (m == 0)
            return {at, at};
        return detail::findRunLast(self, at.index, at, needle.data(), m, fold);
    }
    if (m == 0)
        return {{self.length, self.byteLength}, {self.length, self.byteLength}};
    StringPos limitPos = kStringEnd;
    if (self.encoding->canDecodeBackward()) {
        limitPos = detail::withCodec(self, [&](const auto& c) -> StringPos {
            int32_t pos = self.byteLength;
            uint32_t cp;
            for (int32_t k = 0; k < m; ++k) {
                pos = c.prev(cp, self.data, self.byteLength, pos);
                if (pos < 0)
                    return kStringEnd;
            }
            return {last, pos};
        });
        if (limitPos.index < 0)
            return {};
    }
    return detail::findRunLast(self, last, limitPos, needle.data(), m, fold);
}

template <class T>
StringPos findFirstOfList(const Text& self, StringPos start, TTextList<T>& list, bool fold,
                          int32_t* whichOut) {
    int32_t which = -1;
    const Match m =
        detail::findInList(self, detail::clampPosition(self, start), list, fold, which);
    if (whichOut)
        *whichOut = which;
    return m.start;
}

template <class T>
StringPos findLastOfList(const Text& self, StringPos start, TTextList<T>& list, bool fold,
                         int32_t* whichOut) {
    Match best;
    int32_t which = -1;
    const int32_t n = detail::listCount(list);
    for (int32_t i = 0; i < n; ++i) {
        const Match m = findLastText(self, start, detail::listItem(list, i), fold);
        if (m.found() && (!best.found() || m.start.index > best.start.index)) {
            best = m;
            which = i;
        }
    }
    if (whichOut)
        *whichOut = which;
    return best.start;
}

template <class T>
StringPos findFirstOfSet(const Text& self, StringPos start, TTextRef<T>* set, bool fold,
                         int32_t* whichOut) {
    const CharSet members(textOf(set), fold);
    int32_t which = -1;
    const Match m = detail::findInSet(self, start, members, fold, which);
    if (whichOut)
        *whichOut = which;
    return m.start;
}

template <class T>
StringPos findLastOfSet(const Text& self, StringPos start, TTextRef<T>* set, bool fold,
                        int32_t* whichOut) {
    const CharSet members(textOf(set), fold);
    int32_t which = -1;
    const Match m = detail::findInSetLast(self, start, members, fold, which);
    if (whichOut)
        *whichOut = which;
    return m.start;
}

}  // namespace

StringPos CString::find(uint32_t ch, StringPos start) const {
    return findChar(textOf(*this), start, ch, false);
}
StringPos CString::find(uint32_t ch, int32_t start) const { return find(ch, getPosition(start)); }
StringPos CString::findNoCase(uint32_t ch, StringPos start) const {
    return findChar(textOf(*this), start, ch, true);
}
StringPos CString::findNoCase(uint32_t ch, int32_t start) const {
    return findNoCase(ch, getPosition(start));
}
StringPos CString::findLast(uint32_t ch, StringPos start) const {
    return detail::findCharLast(textOf(*this), start, ch, false).start;
}
StringPos CString::findLast(uint32_t ch, int32_t start) const {
    return findLast(ch, getPosition(start));
}
StringPos CString::findLastNoCase(uint32_t ch, StringPos start) const {
    return detail::findCharLast(textOf(*this), start, detail::foldCase(ch), true).start;
}
StringPos CString::findLastNoCase(uint32_t ch, int32_t start) const {
    return findLastNoCase(ch, getPosition(start));
}

#define ZIMRA_FIND_TEXT_FORMS(Type)                                                              \
    StringPos CString::find(Type text, StringPos start) const {                                 \
        return detail::findText(textOf(*this), start, textOf(text), false).start;                \
    }                                                                                            \
    StringPos CString::find(Type text, int32_t start) const {                                   \
        return find(text, getPosition(start));                                                   \
    }                                                                                            \
    StringPos CString::findNoCase(Type text, StringPos start) const {                           \
        return detail::findText(textOf(*this), start, textOf(text), true).start;                 \
    }                                                                                            \
    StringPos CString::findNoCase(Type text, int32_t start) const {                             \
        return findNoCase(text, getPosition(start));                                             \
    }                                                                                            \
    StringPos CString::findLast(Type text, StringPos start) const {                             \
        return findLastText(textOf(*this), start, textOf(text), false).start;                    \
    }                                                                                            \
    StringPos CString::findLast(Type text, int32_t start) const {                               \
        return findLast(text, getPosition(start));                                               \
    }                                                                                            \
    StringPos CString::findLastNoCase(Type text, StringPos start) const {                       \
        return findLastText(textOf(*this), start, textOf(text), true).start;                     \
    }                                                                                            \
    StringPos CString::findLastNoCase(Type text, int32_t start) const {                         \
        return findLastNoCase(text, getPosition(start));                                         \
    }

ZIMRA_FIND_TEXT_FORMS(const char16_t*)
ZIMRA_FIND_TEXT_FORMS(const char*)
ZIMRA_FIND_TEXT_FORMS(const IString&)

#undef ZIMRA_FIND_TEXT_FORMS

#define ZIMRA_FIND_GROUP_FORMS(Group, First, Last)                                               \
    StringPos CString::findFirstOf(Group group, StringPos start, int32_t* whichOut) const {      \
        return First(textOf(*this), start, group, false, whichOut);                              \
    }                                                                                            \
    StringPos CString::findFirstOf(Group group, int32_t start, int32_t* whichOut) const {        \
        return findFirstOf(group, getPosition(start), whichOut);                                 \
    }                                                                                            \
    StringPos CString::findFirstOfNoCase(Group group, StringPos start, int32_t* whichOut)       \
        const {                                                                                  \
        return First(textOf(*this), start, group, true, whichOut);                               \
    }                                                                                            \
    StringPos CString::findFirstOfNoCase(Group group, int32_t start, int32_t* whichOut) const {  \
        return findFirstOfNoCase(group, getPosition(start), whichOut);                           \
    }                                                                                            \
    StringPos CString::findLastOf(Group group, StringPos start, int32_t* whichOut) const {       \
        return Last(textOf(*this), start, group, false, whichOut);                               \
    }                                                                                            \
    StringPos CString::findLastOf(Group group, int32_t start, int32_t* whichOut) const {         \
        return findLastOf(group, getPosition(start), whichOut);                                  \
    }                                                                                            \
    StringPos CString::findLastOfNoCase(Group group, StringPos start, int32_t* whichOut) const { \
        return Last(textOf(*this), start, group, true, whichOut);                                \
    }                                                                                            \
    StringPos CString::findLastOfNoCase(Group group, int32_t start, int32_t* whichOut) const {   \
        return findLastOfNoCase(group, getPosition(start), whichOut);                            \
    }

ZIMRA_FIND_GROUP_FORMS(TTextList<const char16_t*>&, findFirstOfList, findLastOfList)
ZIMRA_FIND_GROUP_FORMS(TTextList<const char*>&, findFirstOfList, findLastOfList)
ZIMRA_FIND_GROUP_FORMS(TTextList<String>&, findFirstOfList, findLastOfList)
ZIMRA_FIND_GROUP_FORMS(TTextRef<char16_t>*, findFirstOfSet, findLastOfSet)
ZIMRA_FIND_GROUP_FORMS(TTextRef<char>*, findFirstOfSet, findLastOfSet)
ZIMRA_FIND_GROUP_FORMS(TTextRef<char32_t>*, findFirstOfSet, findLastOfSet)

#undef ZIMRA_FIND_GROUP_FORMS

}  // namespace zimra
