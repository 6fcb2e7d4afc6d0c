// Size arithmetic of encrypted parts (data packages with a 1-byte header and a 4-byte trailer).
#pragma once

#include <cstdint>

namespace crvarc::encsize {

std::uint64_t roundUp(std::uint64_t n, std::uint64_t multiple);
// The "ENCD" content that n plaintext bytes become.
std::uint64_t encryptedSize(std::uint64_t n, std::uint64_t P, std::uint64_t B);
// The largest plaintext whose encrypted part, with `overhead` bytes around "ENCD"'s content, fits into m.
std::uint64_t largestPlaintext(std::uint64_t m, std::uint64_t P, std::uint64_t B, std::uint64_t overhead);
// The "ENCD" content length a reader expects for D plaintext bytes, with h and t bytes around each package.
std::uint64_t expectedEncdLength(std::uint64_t D, std::uint64_t P, std::uint64_t B, std::uint64_t h, std::uint64_t t);

}  // namespace crvarc::encsize
