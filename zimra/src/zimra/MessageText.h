// Assembling the framework's message texts: Strings to and from UTF-8 and placeholder replacement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace zimra::detail {

// The text as UTF-8; characters its encoding cannot decode are left out.
std::string utf8Of(const String& text);
// The text's code points; characters its encoding cannot decode are left out.
std::u32string codePointsOf(const String& text);

// Writes the code point as UTF-8 at out (room for 4 bytes) and returns the byte count. A value that is no
// Unicode scalar value (a surrogate, or above U+10FFFF) is written as U+FFFD, so the output is always valid.
int32_t encodeUtf8(uint32_t cp, uint8_t* out) noexcept;
void appendUtf8(std::string& out, uint32_t cp);

// Every occurrence of the placeholder replaced by the value, left to right and without rescanning what was
// put in; the text itself (not a copy) when the placeholder does not occur.
String replaceAll(const String& text, std::string_view placeholder, const String& value);

}  // namespace zimra::detail
