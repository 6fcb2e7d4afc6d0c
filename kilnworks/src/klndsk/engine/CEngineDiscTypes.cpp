// What the program asks the engine about disc types.
#include "klndsk/CEngineDiscTypes.h"

#include "vexa/CPtr.h"
#include "vexa/TextCodec.h"
#include "zimra/Localize.h"
#include "zimra/StringConversion.h"

#include <algorithm>
#include <climits>

namespace klndsk {

namespace enginedisctypes {
struct TypeName {
    const char* key;
    const char16_t* name;
    const char16_t* english;
    const char* shortKey;
    const char16_t* shortName;
};

constexpr TypeName kTypes[20] = {
    {"disctype.cd-rom", u"CD-ROM", u"CD-ROM", nullptr, nullptr},
    {"disctype.cd-r", u"CD-R", u"CD-R", nullptr, nullptr},
    {"disctype.cd-rw", u"CD-RW", u"CD-RW", nullptr, nullptr},
    {"disctype.dvd-rom", u"DVD-ROM", u"DVD-ROM", nullptr, nullptr},
    {"disctype.dvd-ram", u"DVD-RAM", u"DVD-RAM", nullptr, nullptr},
    {"disctype.dvd-r", u"DVD-R", u"DVD-R", nullptr, nullptr},
    {"disctype.dvd+r", u"DVD+R", u"DVD+R", nullptr, nullptr},
    {"disctype.dvd-rw", u"DVD-RW", u"DVD-RW", nullptr, nullptr},
    {"disctype.dvd+rw", u"DVD+RW", u"DVD+RW", nullptr, nullptr},
    {"disctype.dvd+r dl", u"DVD+R DL (Double Layer)", u"DVD+R DL", "disctype.dvd+r dl.short version", u"DVD+R DL"},
    {"disctype.dvd-rw", u"DVD-RW", u"DVD-RW", nullptr, nullptr},
    {"disctype.dvd-r dl", u"DVD-R DL (Dual Layer)", u"DVD-R DL", "disctype.dvd-r dl.short version", u"DVD-R DL"},
    {"disctype.dvd-r dl", u"DVD-R DL (Dual Layer)", u"DVD-R DL", "disctype.dvd-r dl.short version", u"DVD-R DL"},
    {"disctype.bd-rom", u"Blu-ray BD-ROM", u"Blu-ray BD-ROM", "disctype.bd-rom.short version", u"BD-ROM"},
    {"disctype.bd-r", u"Blu-ray BD-R", u"Blu-ray BD-R", "disctype.bd-r.short version", u"BD-R"},
    {"disctype.bd-r", u"Blu-ray BD-R", u"Blu-ray BD-R", nullptr, nullptr},
    {"disctype.bd-re", u"Blu-ray BD-RE", u"Blu-ray BD-RE", "disctype.bd-re.short version", u"BD-RE"},
    {"disctype.hddvd-rom", u"HD DVD-ROM", u"HD DVD-ROM", nullptr, nullptr},
    {"disctype.hddvd-r", u"HD DVD-R", u"HD DVD-R", nullptr, nullptr},
    {"disctype.hddvd-rw", u"HD DVD-RW", u"HD DVD-RW", nullptr, nullptr},
};

struct Pair {
    const char* key;
    const char16_t* text;
};
constexpr Pair kCategories[4][2] = {
    {{"Global.MediumType.CD", u"CD"}, {"Global.MediumType.CD.Plural", u"CDs"}},
    {{"Global.MediumType.DVD", u"DVD"}, {"Global.MediumType.DVD.Plural", u"DVDs"}},
    {{"Global.MediumType.BD", u"BD"}, {"Global.MediumType.BD.Plural", u"BDs"}},
    {{"Global.MediumType.HD-DVD", u"HD-DVD"}, {"Global.MediumType.HDDVD.Plural", u"HD DVDs"}},
};
constexpr Pair kGroups[9][2] = {
    {{"discgroupshortname.cd", u"CD"}, {"discgroupshortname.cds", u"CDs"}},
    {{"discgroupshortname.dvd", u"DVD"}, {"discgroupshortname.dvds", u"DVDs"}},
    {{"discgroupshortname.dvd_ram", u"DVD-RAM"}, {"discgroupshortname.dvd_rams", u"DVD-RAMs"}},
    {{"discgroupshortname.dvd_dl", u"DVD-DL"}, {"discgroupshortname.dvd_dls", u"DVD-DL"}},
    {{"discgroupshortname.bd", u"Blu-ray Disc"}, {"discgroupshortname.bds", u"Blu-ray Discs"}},
    {{"discgroupshortname.bd_dl", u"Blu-ray DL Disc"}, {"discgroupshortname.bd_dls", u"Blu-ray DL Discs"}},
    {{"discgroupshortname.bd_xltl", u"Blu-ray XL TL Disc"}, {"discgroupshortname.bd_xltls", u"Blu-ray XL TL Discs"}},
    {{"discgroupshortname.bd_xlql", u"Blu-ray XL QL Disc"}, {"discgroupshortname.bd_xlqls", u"Blu-ray XL QL Discs"}},
    {{"discgroupshortname.hddvd", u"HD DVD"}, {"discgroupshortname.hddvds", u"HD DVDs"}},
};

// Size hints of the Blu-ray layer counts, in bytes: 60, 42 and 21 million blocks.
constexpr std::int64_t kQuadHint = 122'880'000'000;
constexpr std::int64_t kTripleHint = 86'016'000'000;
constexpr std::int64_t kDoubleHint = 43'008'000'000;
}  // namespace enginedisctypes

std::u16string localizeText(const char* key, const char16_t* fallback) {
    const zimra::String text = zimra::localize(zimra::fromUTF8(key), zimra::String(fallback));
    const zimra::String utf8 = zimra::toUTF8Encoded(text);
    return vexa::text::fromUtf8(
        std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<std::size_t>(utf8->getByteLength())));
}

std::u16string CEngineDiscTypes::getDiscTypeName(std::int32_t discType) const {
    if (discType < 0 || discType >= 20)
        return localizeText("disctype.unknown", u"unknown disc");
    const auto& row = enginedisctypes::kTypes[discType];
    return localizeText(row.key, row.name);
}

std::u16string CEngineDiscTypes::getDiscTypeEnglishName(std::int32_t discType) const {
    return discType >= 0 && discType < 20 ? enginedisctypes::kTypes[discType].english : u"unknown disc";
}

std::u16string CEngineDiscTypes::getDiscTypeShortName(std::int32_t discType) const {
    if (discType >= 0 && discType < 20 && enginedisctypes::kTypes[discType].shortKey)
        return localizeText(enginedisctypes::kTypes[discType].shortKey, enginedisctypes::kTypes[discType].shortName);
    return getDiscTypeName(discType);
}

std::u16string CEngineDiscTypes::getDiscTypeNameForSize(std::int32_t discType, std::int64_t sizeBytes) const {
    using namespace enginedisctypes;
    if (getDiscTypeCategory(discType) != 2)
        return getDiscTypeName(discType);
    const char* postfixKey = nullptr;
    const char16_t* postfix = nullptr;
    if (sizeBytes > getMaximumDiscCapacity(14, kQuadHint)) {
        postfixKey = "disctype.postfix.bd_XL_QL";
        postfix = u"XL QL";
    } else if (sizeBytes > getMaximumDiscCapacity(14, kTripleHint)) {
        postfixKey = "disctype.postfix.bd_XL_TL";
        postfix = u"XL TL";
    } else if (sizeBytes > getMaximumDiscCapacity(14, kDoubleHint)) {
        postfixKey = "disctype.postfix.bd_DL";
        postfix = u"DL";
    } else {
        return getDiscTypeName(discType);
    }
    std::u16string base = discType == 13   ? localizeText("disctype.bd-rom", u"Blu-ray BD-ROM")
                          : discType == 16 ? localizeText("disctype.bd-re", u"Blu-ray BD-RE")
                                           : localizeText("disctype.bd-r", u"Blu-ray BD-R");
    return base + u" " + localizeText(postfixKey, postfix);
}

vexa::IString* CEngineDiscTypes::getEngineDiscTypeString(std::int32_t discType) const {
    return m_engine.getStringFromDiscType ? m_engine.getStringFromDiscType(discType) : nullptr;
}

std::u16string CEngineDiscTypes::mediumName(std::int32_t category, bool plural) const {
    const auto& pair = enginedisctypes::kCategories[category][plural ? 1 : 0];
    return localizeText(pair.key, pair.text);
}

std::u16string CEngineDiscTypes::getMediumTypeName(std::int32_t category, bool plural, IDiscTypeFilter* filter,
                                                   const std::vector<std::int32_t>& driveTypes) const {
    if (category >= 0 && category <= 3)
        return mediumName(category, plural);
    std::vector<std::u16string> names;
    if (!filter || filter->acceptsCategory(0))
        names.push_back(mediumName(0, plural));
    if (category == -1) {
        bool appended[4] = {};
        bool any = false;
        for (std::int32_t type : driveTypes) {
            if (filter && !filter->acceptsDiscType(type))
                continue;
            const std::int32_t typeCategory = getDiscTypeCategory(type);
            if (typeCategory >= 1 && typeCategory <= 3 && !appended[typeCategory]) {
                appended[typeCategory] = true;
                any = true;
                names.push_back(mediumName(typeCategory, plural));
            }
        }
        if (!any)
            return mediumName(0, plural);
    }
    std::u16string joined;
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i ? u"/" : u"") + names[i];
    return joined;
}

std::u16string CEngineDiscTypes::getDiscGroupShortName(std::int32_t group, bool plural) const {
    if (group < 0 || group > 8)
        return localizeText("discgroupshortname.unknown", u"unknown");
    const auto& pair = enginedisctypes::kGroups[group][plural ? 1 : 0];
    return localizeText(pair.key, pair.text);
}

std::u16string CEngineDiscTypes::getAllowedMediumTypes(IDiscTypeFilter* filter, bool plural) const {
    std::u16string joined;
    for (std::int32_t category = 0; category <= 2; ++category) {
        if (filter && !filter->acceptsCategory(category))
            continue;
        joined += (joined.empty() ? u"" : u"/") + mediumName(category, plural);
    }
    return joined;
}

std::u16string CEngineDiscTypes::getMediumTypesOrList() const {
    const std::u16string names[3] = {mediumName(0, false), mediumName(1, false), mediumName(2, false)};
    return names[0] + localizeText("Global.NextElementInEnumeration", u",") + u" " + names[1] + u" " +
           localizeText("Global.Or", u"or") + u" " + names[2];
}

std::u16string CEngineDiscTypes::getMediumTypesAndList() const {
    return joinWithAnd({mediumName(0, true), mediumName(1, true), mediumName(2, true)});
}

std::u16string CEngineDiscTypes::getDiscImageTypeList() const { return joinWithAnd({u"ISO", u"CUE/BIN", u"CRVDISC"}); }

std::u16string CEngineDiscTypes::joinWithAnd(const std::vector<std::u16string>& elements) {
    std::u16string joined;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            joined += i + 1 < elements.size() ? u", " : u" " + localizeText("Global.And", u"and") + u" ";
        joined += elements[i];
    }
    return joined;
}

void CEngineDiscTypes::cacheDiscCapacities() {
    for (std::int32_t type = 0; type < 20; ++type)
        m_capacities[static_cast<std::size_t>(type)] =
            isDiscTypeWriteable(type) && m_engine.getMaximumDiscCapacity ? m_engine.getMaximumDiscCapacity(type, -1) : 0;
}

std::int64_t CEngineDiscTypes::getMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) const {
    if (!isDiscTypeWriteable(discType))
        return 0;
    if (hintBytes <= 0) {
        if (discType < 0 || discType >= 20)
            return m_engine.getMaximumDiscCapacity ? m_engine.getMaximumDiscCapacity(discType, -1) * 2048 : 0;
        return m_capacities[static_cast<std::size_t>(discType)] * 2048;
    }
    return m_engine.getMaximumDiscCapacity ? m_engine.getMaximumDiscCapacity(discType, hintBytes / 2048) * 2048 : 0;
}

std::int32_t CEngineDiscTypes::checkSizeAgainstDiscType(std::int32_t discType, std::int64_t sizeBytes) const {
    using namespace enginedisctypes;
    switch (getDiscTypeCategory(discType)) {
    case 0: return 0;
    case 1: return sizeBytes <= getMaximumDiscCapacity(5, 0) ? 1 : 3;
    case 2:
        if (sizeBytes > getMaximumDiscCapacity(14, kQuadHint))
            return 7;
        if (sizeBytes > getMaximumDiscCapacity(14, kTripleHint))
            return 6;
        return sizeBytes <= getMaximumDiscCapacity(14, kDoubleHint) ? 4 : 5;
    default: return -1;
    }
}

std::int32_t CEngineDiscTypes::discTypeRank(std::int32_t discType) {
    static constexpr std::int32_t kRanks[11] = {0, 1, 2, 3, 9, 4, 6, 5, 7, 8, 5};
    return discType >= 0 && discType <= 10 ? kRanks[discType] : INT_MAX;
}

std::vector<std::int32_t> CEngineDiscTypes::getAllWritableDiscTypes() const {
    std::vector<std::int32_t> types;
    for (std::int32_t type = 0; type < 20; ++type)
        if (isDiscTypeWriteable(type) && isDiscTypeOfKnownCategory(type))
            types.push_back(type);
    std::stable_sort(types.begin(), types.end(), [](std::int32_t a, std::int32_t b) { return discTypeRank(a) < discTypeRank(b); });
    return types;
}

std::vector<std::int32_t> CEngineDiscTypes::getWritableDiscTypes(bool restrictToDrives, bool imageProject,
                                                                 const std::vector<std::int32_t>& driveTypes) const {
    if (restrictToDrives && !imageProject)
        return driveTypes;
    return getAllWritableDiscTypes();
}

bool CEngineDiscTypes::isDiscTypeOfKnownCategory(std::int32_t discType) const {
    return isKnownMediumCategory(getDiscTypeCategory(discType));
}

std::int32_t CEngineDiscTypes::getDiscTypeCategory(std::int32_t discType) const {
    return m_engine.getDiscTypeCategory ? m_engine.getDiscTypeCategory(discType) : -1;
}
bool CEngineDiscTypes::isDiscTypeWriteable(std::int32_t discType) const {
    return m_engine.isDiscTypeWriteable && m_engine.isDiscTypeWriteable(discType);
}
bool CEngineDiscTypes::isDiscTypeEraseable(std::int32_t discType) const {
    return m_engine.isDiscTypeEraseable && m_engine.isDiscTypeEraseable(discType);
}
bool CEngineDiscTypes::isDiscTypeRewriteable(std::int32_t discType) const {
    return m_engine.isDiscTypeRewriteable && m_engine.isDiscTypeRewriteable(discType) != 0;
}
std::int32_t CEngineDiscTypes::getPrimaryDiscType(std::int32_t discType) const {
    return m_engine.getPrimaryDiscType ? m_engine.getPrimaryDiscType(discType) : discType;
}
double CEngineDiscTypes::kbsToXSpeed(std::int32_t discType, std::int32_t speedKBs) const {
    return m_engine.kbsSpeedToXSpeed ? m_engine.kbsSpeedToXSpeed(static_cast<double>(speedKBs), discType) : 0.0;
}

}  // namespace klndsk
