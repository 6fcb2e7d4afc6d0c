// Cutting strings into tokens at a delimiter character, text, set member or list entry.
#include <type_traits>

#include "StringOps.h"

namespace zimra {

using detail::Match;
using detail::Text;
using detail::textOf;

namespace {

// The token from the cursor up to the delimiter that search finds, as a view of the string; the
// cursor moves past the delimiter, or to the end marker after the last token.
template <class Search>
String cutToken(const CString& self, StringPos& cursor, const Search& search) {
    if (cursor.index == -1)
        return String();
    const Text text = textOf(self);
    const StringPos from = detail::clampPosition(text, cursor);
    const Match m = search(text, from);
    String token = self.CString::slice(from, m.found() ? m.start : kStringEnd);
    cursor = m.found() ? m.end : kStringEnd;
    return token;
}

template <class Group>
String cutAtAny(const CString& self, StringPos& cursor, Group group, bool fold,
                int32_t* whichOut) {
    int32_t which = -1;
    String token = cutToken(self, cursor, [&](const Text& text, StringPos from) {
        if constexpr (std::is_pointer_v<Group>) {
            const detail::CharSet set(textOf(group), fold);
            return detail::findInSet(text, from, set, fold, which);
        } else {
            return detail::findInList(text, from, group, fold, which);
        }
    });
    if (whichOut)
        *whichOut = which;
    return token;
}

}  // namespace

#define ZIMRA_TOKEN_TEXT_FORMS(Type)                                                             \
    String CString::nextToken(StringPos& cursor, Type delimiter) const {                        \
        return cutToken(*this, cursor, [&](const Text& text, StringPos from) {                  \
            return detail::findText(text, from, textOf(delimiter), false);                      \
        });                                                                                      \
    }                                                                                            \
    String CString::nextTokenNoCase(StringPos& cursor, Type delimiter) const {                  \
        return cutToken(*this, cursor, [&](const Text& text, StringPos from) {                  \
            return detail::findText(text, from, textOf(delimiter), true);                       \
        });                                                                                      \
    }

ZIMRA_TOKEN_TEXT_FORMS(const char16_t*)
ZIMRA_TOKEN_TEXT_FORMS(const char*)
ZIMRA_TOKEN_TEXT_FORMS(const IString&)

#undef ZIMRA_TOKEN_TEXT_FORMS

String CString::nextToken(StringPos& cursor, uint32_t delimiter) const {
    return cutToken(*this, cursor, [&](const Text& text, StringPos from) {
        return detail::TextMatcher(delimiter, false).next(text, from);
    });
}

String CString::nextTokenNoCase(StringPos& cursor, uint32_t delimiter) const {
    return cutToken(*this, cursor, [&](const Text& text, StringPos from) {
        return detail::TextMatcher(delimiter, true).next(text, from);
    });
}

#define ZIMRA_TOKEN_GROUP_FORMS(Group)                                                           \
    String CString::nextTokenAtAnyOf(StringPos& cursor, Group group, int32_t* whichOut) const { \
        return cutAtAny<Group>(*this, cursor, group, false, whichOut);                           \
    }                                                                                            \
    String CString::nextTokenAtAnyOfNoCase(StringPos& cursor, Group group, int32_t* whichOut)   \
        const {                                                                                  \
        return cutAtAny<Group>(*this, cursor, group, true, whichOut);                            \
    }

ZIMRA_TOKEN_GROUP_FORMS(TTextList<const char16_t*>&)
ZIMRA_TOKEN_GROUP_FORMS(TTextList<const char*>&)
ZIMRA_TOKEN_GROUP_FORMS(TTextList<String>&)
ZIMRA_TOKEN_GROUP_FORMS(TTextRef<char16_t>*)
ZIMRA_TOKEN_GROUP_FORMS(TTextRef<char>*)
ZIMRA_TOKEN_GROUP_FORMS(TTextRef<char32_t>*)

#undef ZIMRA_TOKEN_GROUP_FORMS

}  // namespace zimra
