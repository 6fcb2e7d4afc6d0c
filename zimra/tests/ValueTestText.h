// Text helpers for the tests of the value classes: Strings from and to UTF-8 std::string.
#pragma once

#include <string>

#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace valuetest {

inline zimra::String str(const std::string& utf8) { return zimra::fromUTF8(std::string_view(utf8)); }

inline std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

// As utf8, but the null string shows as "<null>", so that a test can tell it from the empty one.
inline std::string show(const zimra::String& text) { return text->isNull() ? "<null>" : utf8(text); }

}  // namespace valuetest
