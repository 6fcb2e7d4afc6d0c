// Conversions between UTF-8, UTF-16 and the fixed Windows-1252 code page of engine strings.
#pragma once

#include <string>
#include <string_view>

namespace vexa::text {

std::u16string fromWindows1252(std::string_view text);
// Characters outside the code page become '?'.
std::string toWindows1252(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string fromUtf8(std::string_view text);
// True when the text is well-formed UTF-8 (no overlong forms, surrogates or truncated sequences).
bool isValidUtf8(std::string_view text);
std::string toUtf8(std::u16string_view text);

}  // namespace vexa::text
