// Colours as the drawing code passes them (COLORREF layout: red in bits 0-7), and the colour parser.
#pragma once

#include <cstdint>

#include "zimra/String.h"

namespace zimra::gui {

// "#RRGGBB" to 0x00BBGGRR. Anything else raises CParseError "Error parsing color value." (a first digit
// that is no hexadecimal digit: "Error parsing integer.").
uint32_t parseColor(const String& text);

}  // namespace zimra::gui
