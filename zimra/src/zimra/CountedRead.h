// Reading a byte count that came from the data itself, without trusting it ahead of the bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "zimra/IInStream.h"

namespace zimra::detail {

// The first chunk a count from the data is believed for; beyond it the storage doubles as bytes arrive.
constexpr int32_t kTrustedChunk = 1 << 16;

// Reads exactly n bytes into new storage followed by `padding` zero bytes. The storage grows as the bytes
// arrive, so a damaged count costs no more memory than the stream really holds before readFully fails with
// CEndOfStreamError.
std::unique_ptr<uint8_t[]> readCounted(IInStream& in, int64_t n, int32_t padding);

}  // namespace zimra::detail
