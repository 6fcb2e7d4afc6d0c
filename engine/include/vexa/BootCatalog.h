// The El Torito boot catalogue of one boot entry.
#pragma once

#include "vexa/IBootEntry.h"
#include "vexa/IReadStream.h"

namespace vexa {

// A read stream over a new 2048-byte catalogue: validation entry and initial entry whose
// load block is `bootImageBlock`. Null when no engine manager is set.
IReadStream* makeBootCatalog(IBootEntry* entry, std::int32_t bootImageBlock);

}  // namespace vexa
