// What the program asks the engine about disc types: names, categories, capacities and disc groups.
#pragma once

#include "klndsk/CEngineBinding.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace klndsk {

// The running project's disc-type filter; none accepts everything.
struct IDiscTypeFilter {
    virtual ~IDiscTypeFilter() = default;
    virtual bool acceptsCategory(std::int32_t category) = 0;
    virtual bool acceptsDiscType(std::int32_t discType) = 0;
};

class CEngineDiscTypes {
public:
    explicit CEngineDiscTypes(const CEngineBinding& binding) : m_engine(binding.functions()) {}

    // Names (localised unless said otherwise; ids outside the tables give their "unknown" rows).
    std::u16string getDiscTypeName(std::int32_t discType) const;
    std::u16string getDiscTypeEnglishName(std::int32_t discType) const;
    std::u16string getDiscTypeShortName(std::int32_t discType) const;
    // With a layer postfix for Blu-ray types when the size needs more than one layer.
    std::u16string getDiscTypeNameForSize(std::int32_t discType, std::int64_t sizeBytes) const;
    // The engine's own name object, one reference for the caller.
    vexa::IString* getEngineDiscTypeString(std::int32_t discType) const;
    // Category -1: the media the drives write (`driveTypes`), as "CD/DVD/BD".
    std::u16string getMediumTypeName(std::int32_t category, bool plural, IDiscTypeFilter* filter,
                                     const std::vector<std::int32_t>& driveTypes) const;
    std::u16string getDiscGroupShortName(std::int32_t group, bool plural) const;
    std::u16string getAllowedMediumTypes(IDiscTypeFilter* filter, bool plural) const;
    std::u16string getMediumTypesOrList() const;
    std::u16string getMediumTypesAndList() const;
    std::u16string getDiscImageTypeList() const;
    static std::u16string joinWithAnd(const std::vector<std::u16string>& elements);

    // Capacities and groups.
    void cacheDiscCapacities();
    // Bytes; a hint of 0 or less means none.
    std::int64_t getMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) const;
    // The disc group a project of that size needs on media of the type's category; -1 for others.
    std::int32_t checkSizeAgainstDiscType(std::int32_t discType, std::int64_t sizeBytes) const;
    // Every id 0 to 19 the engine writes in categories 0 to 2, sorted by the disc-type order.
    std::vector<std::int32_t> getAllWritableDiscTypes() const;
    // The drives' types when restricted and no image is written, else every writable type.
    std::vector<std::int32_t> getWritableDiscTypes(bool restrictToDrives, bool imageProject,
                                                   const std::vector<std::int32_t>& driveTypes) const;
    static bool isKnownMediumCategory(std::int32_t category) { return category >= 0 && category <= 2; }
    bool isDiscTypeOfKnownCategory(std::int32_t discType) const;
    // The sort key of a disc type in lists (CD-ROM, CD-R, CD-RW, DVD-ROM, DVD-R, DVD-RW ...).
    static std::int32_t discTypeRank(std::int32_t discType);

    // Forwarders.
    std::int32_t getDiscTypeCategory(std::int32_t discType) const;
    bool isDiscTypeWriteable(std::int32_t discType) const;
    bool isDiscTypeEraseable(std::int32_t discType) const;
    bool isDiscTypeRewriteable(std::int32_t discType) const;
    std::int32_t getPrimaryDiscType(std::int32_t discType) const;
    double kbsToXSpeed(std::int32_t discType, std::int32_t speedKBs) const;

private:
    std::u16string mediumName(std::int32_t category, bool plural) const;

    EngineFunctions m_engine;
    std::array<std::int64_t, 20> m_capacities{};
};

// The localised text of a key with its English default.
std::u16string localizeText(const char* key, const char16_t* fallback);

}  // namespace klndsk
