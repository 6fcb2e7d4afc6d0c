// Arithmetic of checked packages with a 1-byte header and a 4-byte trailer.
#pragma once

#include <cstdint>

namespace crvarc {

// The bytes that n payload bytes occupy as packages of payload size P, with the last package's length.
std::uint64_t packagedSize(std::uint64_t P, std::uint64_t n);
// The largest payload that fits into m packaged bytes.
std::uint64_t payloadFit(std::uint64_t P, std::uint64_t m);
// The same for packages with an h-byte header and a t-byte trailer.
std::uint64_t payloadFit(std::uint64_t P, std::uint64_t m, std::uint64_t h, std::uint64_t t);

}  // namespace crvarc
