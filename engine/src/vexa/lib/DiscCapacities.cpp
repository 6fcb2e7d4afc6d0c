// Capacities and speeds of the disc types.
#include "DiscCapacities.h"

#include "vexa/DiscTypes.h"

namespace vexa::lib {

namespace disccapacities {
constexpr std::int64_t kCd = 359'849;            // 80 minutes
constexpr std::int64_t kDvdMinus = 2'298'496;    // DVD-R, DVD-RW
constexpr std::int64_t kDvdPlus = 2'295'104;     // DVD+R, DVD+RW
constexpr std::int64_t kDvdRam = 2'236'704;
constexpr std::int64_t kDvdPlusDl = 4'173'824;
constexpr std::int64_t kDvdMinusDl = 4'171'712;
// Blu-ray: one, two, three and four layers.
constexpr std::int64_t kBd[4] = {12'219'392, 24'438'784, 50'050'560, 62'500'864};
constexpr std::int64_t kHdDvd = 7'361'024;
}  // namespace disccapacities

std::int64_t maximumCapacityBlocks(std::int32_t discType, std::int64_t hintBlocks) {
    using namespace disccapacities;
    if (!IsWritableDiscType(discType))
        return 0;
    switch (primaryDiscType(discType)) {
    case disctype::CdR:
    case disctype::CdRw: return kCd;
    case disctype::DvdMinusR:
    case disctype::DvdMinusRw: return kDvdMinus;
    case disctype::DvdPlusR:
    case disctype::DvdPlusRw: return kDvdPlus;
    case disctype::DvdRam: return kDvdRam;
    case disctype::DvdPlusRDl: return kDvdPlusDl;
    case disctype::DvdMinusRDl: return kDvdMinusDl;
    case disctype::BdR:
    case disctype::BdRe: {
        if (hintBlocks < 0)
            return kBd[3];
        std::int64_t best = kBd[0];
        for (std::int64_t capacity : kBd)
            if (capacity <= hintBlocks)
                best = capacity;
        return best;
    }
    case disctype::HdDvdR:
    case disctype::HdDvdRw: return kHdDvd;
    default: return 0;
    }
}

std::int64_t mediumCapacityBlocks(std::int32_t discType) {
    if (DiscTypeClass(discType) == discclass::BD)
        return maximumCapacityBlocks(discType, 0);
    return maximumCapacityBlocks(discType, -1);
}

double baseSpeedKBs(std::int32_t discType) {
    switch (DiscTypeClass(discType)) {
    case discclass::CD: return 176.4;
    case discclass::DVD: return 1385.0;
    case discclass::BD: return 4496.0;
    case discclass::HDDVD: return 4500.0;
    default: return 176.4;
    }
}

double kbsToXSpeed(double speedKBs, std::int32_t discType) { return speedKBs / baseSpeedKBs(discType); }

std::vector<double> writeSpeedsKBs(std::int32_t discType) {
    std::vector<double> factors;
    switch (DiscTypeClass(discType)) {
    case discclass::CD: factors = {16, 24, 48}; break;
    case discclass::DVD: factors = {4, 8, 16}; break;
    case discclass::BD: factors = {2, 4, 8}; break;
    case discclass::HDDVD: factors = {1, 2}; break;
    default: break;
    }
    std::vector<double> speeds;
    for (double factor : factors)
        speeds.push_back(factor * baseSpeedKBs(discType));
    return speeds;
}

std::int32_t primaryDiscType(std::int32_t discType) {
    switch (discType) {
    case disctype::DvdMinusRwRestricted: return disctype::DvdMinusRw;
    case disctype::DvdMinusRDlJump: return disctype::DvdMinusRDl;
    case disctype::BdRRandom: return disctype::BdR;
    default: return discType;
    }
}

bool isDiscTypeErasable(std::int32_t discType) {
    return IsRewritableDiscType(discType) && IsWritableDiscType(discType);
}

bool canDiscTypeBeFinalized(std::int32_t discType) {
    // Media written at random (DVD+RW, DVD-RAM, BD-RE) have no closed state.
    const std::int32_t type = primaryDiscType(discType);
    return IsWritableDiscType(type) && type != disctype::DvdPlusRw && type != disctype::DvdRam && type != disctype::BdRe;
}

}  // namespace vexa::lib
