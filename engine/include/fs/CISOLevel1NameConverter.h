// ISO 9660 level 1 names (8.3, d-characters, ";1"), and the base of every other name converter.
#pragma once

#include "fs/CISOFilesystem.h"
#include "vexa/INameConverter.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fs {

class CISOFilesystem::CISOLevel1NameConverter
    : public vexa::CInterface_Impl<vexa::INameConverter, vexa::iid::NameConverter> {
public:
    // Marks where the uniqueness number goes.
    static constexpr char kPlaceholder = '\x01';
    // Names are read up to this many characters.
    static constexpr int kSourceLimit = 260;

    struct Limits {
        std::int32_t namePart;
        std::int32_t wholeName;
        std::int32_t directory;
        std::int32_t label;
        std::int32_t extension;  // the dot included
        bool version;            // files get ";1"
        bool directoryDots;      // dots survive in directory names
    };

    explicit CISOLevel1NameConverter(vexa::IEngineManager* manager);

    std::int32_t getConvertedLength(vexa::NameKey key, vexa::IString* name, std::int32_t kind) override;
    bool convertName(vexa::NameKey key, void* output, std::int32_t outputSize, vexa::IString* name,
                     std::int32_t kind) override;
    vexa::IString* convertNameToString(vexa::NameKey key, vexa::IString* name, std::int32_t kind) override;

    virtual vexa::IString* convertNameToStringWithoutVersion(vexa::NameKey key, vexa::IString* name,
                                                             std::int32_t kind);
    virtual void reserveName(vexa::IString* name);
    virtual bool convert(vexa::NameKey key, std::string_view text, std::string& output, std::int32_t kind);
    virtual bool findFreeNumber(const std::string& work, std::int32_t& counter);
    virtual bool fillNumber(const std::string& work, std::string& output, std::int32_t counter);
    virtual void shapeFileName(std::string_view source, std::string& output);
    virtual void shapeDirectoryName(std::string_view source, std::string& output);
    virtual void shapeLabel(std::string_view source, std::string& output);
    virtual bool addFilePlaceholder(std::string& work);
    virtual bool addDirectoryPlaceholder(std::string& work);
    virtual bool addLabelPlaceholder(std::string& work);
    virtual void mapCharacters(std::string& work, std::int32_t kind);
    virtual char mapCharacter(char c, std::int32_t position, std::int32_t lastPosition);

    const Limits& limits() const { return m_limits; }

protected:
    CISOLevel1NameConverter(vexa::IEngineManager* manager, const Limits& limits);

    Limits m_limits;
    vexa::CPtr<vexa::IEngineManager> m_manager;
    std::map<vexa::NameKey, std::string> m_cache;
    std::set<std::string> m_used;
    // Per work name, the counter below which every number is known to be taken.
    std::unordered_map<std::string, std::int32_t> m_taken;
};

}  // namespace fs
