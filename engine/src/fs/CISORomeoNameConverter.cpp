// Long ISO 9660 names with a relaxed character set.
#include "fs/CISORomeoNameConverter.h"

#include "NameRules.h"

namespace fs {

namespace {
constexpr CISOFilesystem::CISOLevel1NameConverter::Limits kRomeo{128, 128, 128, 32, 128, false, true};
}  // namespace

CISOFilesystem::CISORomeoNameConverter::CISORomeoNameConverter(vexa::IEngineManager* manager)
    : CISOLevel2NameConverter(manager, kRomeo) {}

CISOFilesystem::CISORomeoNameConverter::CISORomeoNameConverter(vexa::IEngineManager* manager, const Limits& limits)
    : CISOLevel2NameConverter(manager, limits) {}

char CISOFilesystem::CISORomeoNameConverter::mapCharacter(char c, std::int32_t position, std::int32_t last) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '*' || c == '/' || c == ':' || c == ';' || c == '?' || c == '\\')
        return '_';
    if (c == ' ')
        return position == 0 || position == last ? '_' : ' ';
    return namerules::upper(c);
}

}  // namespace fs
