// ISO 9660 level 2 names.
#include "fs/CISOLevel2NameConverter.h"

#include "NameRules.h"

namespace fs {

namespace {
constexpr CISOFilesystem::CISOLevel1NameConverter::Limits kLevel2{30, 31, 31, 32, 30, true, false};
}  // namespace

CISOFilesystem::CISOLevel2NameConverter::CISOLevel2NameConverter(vexa::IEngineManager* manager)
    : CISOLevel1NameConverter(manager, kLevel2) {}

CISOFilesystem::CISOLevel2NameConverter::CISOLevel2NameConverter(vexa::IEngineManager* manager, const Limits& limits)
    : CISOLevel1NameConverter(manager, limits) {}

void CISOFilesystem::CISOLevel2NameConverter::shapeFileName(std::string_view source, std::string& output) {
    output = namerules::shapeLongFile(source, m_limits);
}

}  // namespace fs
