// Texts of the CD-information answers: UTF-8 conversions, trimming, ASCII case folding, numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zimra/String.h"

namespace cdinfo::text {

std::string utf8(const zimra::String& value);
zimra::String str(std::string_view utf8Value);
std::string trim(std::string_view value, std::string_view characters = " ");
std::string trimLeft(std::string_view value, std::string_view characters);
std::string trimRight(std::string_view value, std::string_view characters);
std::string lowerAscii(std::string value);
bool equalsNoCase(std::string_view a, std::string_view b);
std::size_t findNoCase(std::string_view text, std::string_view word);
// The whole text as a decimal integer (an optional sign, digits only); the fallback otherwise.
int64_t parseInteger(std::string_view value, int64_t fallback);

}  // namespace cdinfo::text
