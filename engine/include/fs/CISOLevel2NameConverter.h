// ISO 9660 level 2 names: up to 31 characters, d-characters, ";1".
#pragma once

#include "fs/CISOLevel1NameConverter.h"

namespace fs {

class CISOFilesystem::CISOLevel2NameConverter : public CISOFilesystem::CISOLevel1NameConverter {
public:
    explicit CISOLevel2NameConverter(vexa::IEngineManager* manager);
    void shapeFileName(std::string_view source, std::string& output) override;

protected:
    CISOLevel2NameConverter(vexa::IEngineManager* manager, const Limits& limits);
};

}  // namespace fs
