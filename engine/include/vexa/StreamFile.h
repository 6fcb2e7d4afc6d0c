// Writing a whole read stream to a file, leaving holes for long runs of zeros.
#pragma once

#include "vexa/IReadStream.h"

#include <string>

namespace vexa {

// Reads `stream` from its start to its end into a new file at `path`. Returns an empty text on
// success, else what went wrong (the file is removed then).
std::string writeStreamToFile(IReadStream* stream, const std::string& path, bool sparse = false);

}  // namespace vexa
