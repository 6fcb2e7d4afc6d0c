// Positions in the UTF-8 form of a text converted to positions in its UTF-16 form.
#pragma once

#include <cstdint>

#include "zimra/String.h"

namespace zimra {

// The number of leading UTF-16 code units whose UTF-8 form is exactly byteOffset bytes long; 0 for 0, and
// -1 when the offset falls inside a character or beyond the text. A character beyond U+FFFF takes two
// code units and four bytes.
int32_t utf8OffsetToIndex(const String& text, int32_t byteOffset);

}  // namespace zimra
