// The parse error that every XML reader of the framework raises.
#pragma once

#include <string>

#include "zimra/IURI.h"

namespace zimra::xmlerrors {

// Throws CParseError "XML Parse Error in file 'NAME', line ROW, column COLUMN." followed by an empty line and
// the description. Without a URI the file is not named; a row of 0 (none known) is written as "?". Rows
// and columns are TinyXML's, which count from 1.
[[noreturn]] void throwParseError(const IURI* uri, int row, int column, const std::string& description);

}  // namespace zimra::xmlerrors
