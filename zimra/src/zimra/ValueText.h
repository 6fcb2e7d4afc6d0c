// Small text helpers shared by the value classes: Strings as UTF-16 or code-point arrays and back,
// exact and case-folded comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zimra/String.h"

namespace zimra::valuetext {

// The null string gives an empty result.
std::u16string toU16(const String& text);
std::u32string toU32(const String& text);
std::string toUtf8(const String& text);

// Always a real (not null) string, also for empty input.
String fromU16(std::u16string_view text);
String fromU32(std::u32string_view text);
String fromUtf8(std::string_view text);

bool isNull(const String& text);
int32_t length(const String& text);

// By code points; a prefix sorts first. The null string compares like the empty one.
int32_t compare(const String& a, const String& b);
inline bool equals(const String& a, const String& b) { return compare(a, b) == 0; }

// The simple lower-case mapping of the framework's Unicode table.
char32_t toLower(char32_t cp);
String toLower(const String& text);
// Both texts folded to lower case first, then as compare.
int32_t compareNoCase(const String& a, const String& b);

}  // namespace zimra::valuetext
