// Byte counts as short texts with a unit ("1.5 MB").
#pragma once

#include <cstdint>

#include "zimra/String.h"

namespace zimra {

// Unit -1 picks the unit (Bytes, KB, MB, GB, TB: each 1024 times the one before), switching to the next
// at 950 of a unit; 0 to 4 forces one. precision is the number of decimals; the decimal point is always '.'.
// The number part is cut at 49 characters.
String formatDataSize(int64_t bytes, int32_t unit, int32_t precision);

// The localised name of unit 0 to 4; the empty string for any other number.
String getDataSizeUnitName(int32_t unit);

}  // namespace zimra
