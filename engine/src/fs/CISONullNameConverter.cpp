// The null name converter.
#include "fs/CISONullNameConverter.h"

#include <cstring>

namespace fs {

namespace {
constexpr char kDummy[] = "DUMMY123";
}

CISOFilesystem::CISONullNameConverter::CISONullNameConverter(vexa::IEngineManager* manager)
    : m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)) {}

std::int32_t CISOFilesystem::CISONullNameConverter::getConvertedLength(vexa::NameKey, vexa::IString*, std::int32_t) {
    return 8;
}

bool CISOFilesystem::CISONullNameConverter::convertName(vexa::NameKey, void* output, std::int32_t outputSize,
                                                        vexa::IString*, std::int32_t) {
    if (!output || outputSize < 8)
        return false;
    std::memcpy(output, kDummy, 8);
    return true;
}

vexa::IString* CISOFilesystem::CISONullNameConverter::convertNameToString(vexa::NameKey, vexa::IString*,
                                                                          std::int32_t) {
    return m_manager ? m_manager->createString8(kDummy, 8) : nullptr;
}

}  // namespace fs
