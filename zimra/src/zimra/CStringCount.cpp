// Counting the occurrences of a text, a character, list entries or set members in a string.
#include "StringOps.h"

namespace zimra {

using detail::Match;
using detail::Text;
using detail::textOf;

namespace {

template <class Matcher>
int32_t countEach(const CString& self, const Matcher& matcher) {
    if (matcher.empty())
        return 0;
    int32_t n = 0;
    matcher.forEach(textOf(self), [&n](const Match&) {
        ++n;
        return true;
    });
    return n;
}

}  // namespace

#define ZIMRA_COUNT_TEXT_FORMS(Type)                                                             \
    int32_t CString::count(Type text) const {                                                    \
        return countEach(*this, detail::TextMatcher(textOf(text), false));                       \
    }                                                                                            \
    int32_t CString::countNoCase(Type text) const {                                              \
        return countEach(*this, detail::TextMatcher(textOf(text), true));                        \
    }

ZIMRA_COUNT_TEXT_FORMS(const char16_t*)
ZIMRA_COUNT_TEXT_FORMS(const char*)
ZIMRA_COUNT_TEXT_FORMS(const IString&)

#undef ZIMRA_COUNT_TEXT_FORMS

int32_t CString::count(uint32_t ch) const { return countEach(*this, detail::TextMatcher(ch, false)); }
int32_t CString::countNoCase(uint32_t ch) const {
    return countEach(*this, detail::TextMatcher(ch, true));
}

#define ZIMRA_COUNT_GROUP_FORMS(Group, Any, AnyNoCase, Matcher)                                  \
    int32_t CString::Any(Group group) const {                                                    \
        return countEach(*this, detail::Matcher(group, false));                                  \
    }                                                                                            \
    int32_t CString::AnyNoCase(Group group) const {                                              \
        return countEach(*this, detail::Matcher(group, true));                                   \
    }

ZIMRA_COUNT_GROUP_FORMS(TTextList<const char16_t*>&, countAnyOf, countAnyOfNoCase, ListMatcher)
ZIMRA_COUNT_GROUP_FORMS(TTextList<const char*>&, countAnyOf, countAnyOfNoCase, ListMatcher)
ZIMRA_COUNT_GROUP_FORMS(TTextList<String>&, countAnyOf, countAnyOfNoCase, ListMatcher)

#undef ZIMRA_COUNT_GROUP_FORMS

#define ZIMRA_COUNT_SET_FORMS(Set)                                                               \
    int32_t CString::countAnyCharOf(Set set) const {                                             \
        return countEach(*this, detail::SetMatcher(textOf(set), false));                         \
    }                                                                                            \
    int32_t CString::countAnyCharOfNoCase(Set set) const {                                       \
        return countEach(*this, detail::SetMatcher(textOf(set), true));                          \
    }

ZIMRA_COUNT_SET_FORMS(TTextRef<char16_t>*)
ZIMRA_COUNT_SET_FORMS(TTextRef<char>*)
ZIMRA_COUNT_SET_FORMS(TTextRef<char32_t>*)

#undef ZIMRA_COUNT_SET_FORMS

}  // namespace zimra
