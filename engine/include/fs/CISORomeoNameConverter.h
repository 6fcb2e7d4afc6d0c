// Long ISO 9660 names: up to 128 characters of a relaxed set, upper case, no version.
#pragma once

#include "fs/CISOLevel2NameConverter.h"

namespace fs {

class CISOFilesystem::CISORomeoNameConverter : public CISOFilesystem::CISOLevel2NameConverter {
public:
    explicit CISORomeoNameConverter(vexa::IEngineManager* manager);
    char mapCharacter(char c, std::int32_t position, std::int32_t lastPosition) override;

protected:
    CISORomeoNameConverter(vexa::IEngineManager* manager, const Limits& limits);
};

}  // namespace fs
