// A converter that answers the same placeholder name for everything.
#pragma once

#include "fs/CISOFilesystem.h"
#include "vexa/INameConverter.h"

namespace fs {

class CISOFilesystem::CISONullNameConverter final
    : public vexa::CInterface_Impl<vexa::INameConverter, vexa::iid::NameConverter> {
public:
    explicit CISONullNameConverter(vexa::IEngineManager* manager);
    std::int32_t getConvertedLength(vexa::NameKey key, vexa::IString* name, std::int32_t kind) override;
    bool convertName(vexa::NameKey key, void* output, std::int32_t outputSize, vexa::IString* name,
                     std::int32_t kind) override;
    vexa::IString* convertNameToString(vexa::NameKey key, vexa::IString* name, std::int32_t kind) override;

private:
    vexa::CPtr<vexa::IEngineManager> m_manager;
};

}  // namespace fs
