// The UDF side of a bridge image: the hooks the ISO build calls when a UDF revision is chosen.
#include "fs/CISOVolume.h"

#include "fs/CBlockAllocator.h"

namespace fs {

// The recognition sequence belongs to the ISO side's descriptor run: "BEA01", "NSR0x", "TEA01".
bool CISOVolume::placeUdfRecognitionSequence(std::int32_t& block) {
    prepareUdfRecognition();
    auto whole = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createMemoryStream(m_udfRecognition->data(), 8192, m_context.get()));
    if (placeAt(whole.get(), block, CBlockAllocator::kDescriptor) != -1) {
        block += 4;
        return true;
    }
    auto three = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createMemoryStream(m_udfRecognition->data(), 6144, m_context.get()));
    if (placeAt(three.get(), block, CBlockAllocator::kDescriptor) == -1)
        return false;
    block += 3;
    return true;
}

// The UDF volume builder is not part of this library yet: a bridge build stops before these.
bool CISOVolume::udfFirstPass() { return false; }
bool CISOVolume::udfSecondPass() { return false; }

}  // namespace fs
