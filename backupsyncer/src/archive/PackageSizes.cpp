// Arithmetic of checked packages.
#include "backupsyncerlib/archive/PackageSizes.h"

namespace crvarc {

std::uint64_t packagedSize(std::uint64_t P, std::uint64_t n) {
    std::uint64_t packages = (n + P - 1) / P;
    if (packages == 0)
        packages = 1;
    return n + 5 * packages + 8;
}

std::uint64_t payloadFit(std::uint64_t P, std::uint64_t m) { return payloadFit(P, m, 1, 4); }

std::uint64_t payloadFit(std::uint64_t P, std::uint64_t m, std::uint64_t h, std::uint64_t t) {
    const std::uint64_t overhead = h + t;
    if (m < 8 + overhead)
        return 0;
    const std::uint64_t x = m - 8;
    const std::uint64_t k = x / (P + overhead);
    const std::uint64_t rest = x - k * (P + overhead);
    std::uint64_t result = k * P;
    if (rest > overhead)
        result += rest - overhead;
    return result;
}

}  // namespace crvarc
