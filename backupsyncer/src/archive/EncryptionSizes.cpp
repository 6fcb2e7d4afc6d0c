// Size arithmetic of encrypted parts.
#include "backupsyncerlib/archive/EncryptionSizes.h"

namespace crvarc::encsize {

std::uint64_t roundUp(std::uint64_t n, std::uint64_t multiple) { return (n + multiple - 1) / multiple * multiple; }

std::uint64_t encryptedSize(std::uint64_t n, std::uint64_t P, std::uint64_t B) {
    std::uint64_t packages = (n + P - 1) / P;
    if (packages == 0)
        packages = 1;
    return roundUp(n, B) + 5 * packages + 8;
}

std::uint64_t largestPlaintext(std::uint64_t m, std::uint64_t P, std::uint64_t B, std::uint64_t overhead) {
    if (m < overhead + 8 + 5)
        return 0;
    const std::uint64_t x = m - overhead - 8;
    const std::uint64_t k = x / (P + 5);
    std::uint64_t result = k * P;
    const std::uint64_t rest = x - k * (P + 5);
    if (rest >= 5 + B)
        result += (rest - 5) / B * B;
    return result;
}

std::uint64_t expectedEncdLength(std::uint64_t D, std::uint64_t P, std::uint64_t B, std::uint64_t h, std::uint64_t t) {
    if (D == 0)
        return h + 8 + t;
    const std::uint64_t k = D / P;
    const std::uint64_t r = D - k * P;
    return k * (P + h + t) + (r > 0 ? h + t + roundUp(r, B) : 0) + 8;
}

}  // namespace crvarc::encsize
