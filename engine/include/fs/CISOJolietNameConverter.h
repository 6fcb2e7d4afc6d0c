// Joliet names: UTF-16 (written big-endian), case kept, up to 64 characters.
#pragma once

#include "fs/CISORomeoNameConverter.h"

namespace fs {

class CISOFilesystem::CISOJolietNameConverter : public CISOFilesystem::CISORomeoNameConverter {
public:
    static constexpr char16_t kPlaceholder16 = u'\x0001';

    CISOJolietNameConverter(vexa::IEngineManager* manager, bool restricted);

    std::int32_t getConvertedLength(vexa::NameKey key, vexa::IString* name, std::int32_t kind) override;
    bool convertName(vexa::NameKey key, void* output, std::int32_t outputSize, vexa::IString* name,
                     std::int32_t kind) override;
    vexa::IString* convertNameToString(vexa::NameKey key, vexa::IString* name, std::int32_t kind) override;
    vexa::IString* convertNameToStringWithoutVersion(vexa::NameKey key, vexa::IString* name,
                                                     std::int32_t kind) override;
    void reserveName(vexa::IString* name) override;

    virtual bool convertWide(std::u16string_view text, std::u16string& output, std::int32_t kind);
    virtual bool findFreeNumberWide(const std::u16string& work, std::int32_t& counter);
    virtual bool fillNumberWide(const std::u16string& work, std::u16string& output, std::int32_t counter);
    virtual void shapeFileNameWide(std::u16string_view source, std::u16string& output);
    virtual void shapeDirectoryNameWide(std::u16string_view source, std::u16string& output);
    virtual void shapeLabelWide(std::u16string_view source, std::u16string& output);
    virtual bool addFilePlaceholderWide(std::u16string& work);
    virtual bool addDirectoryPlaceholderWide(std::u16string& work);
    virtual bool addLabelPlaceholderWide(std::u16string& work);
    virtual void mapCharactersWide(std::u16string& work, std::int32_t kind);
    virtual char16_t mapCharacterWide(char16_t c, std::int32_t position, std::int32_t lastPosition);

    bool isRestricted() const { return m_restricted != 0; }

protected:
    CISOJolietNameConverter(vexa::IEngineManager* manager, const Limits& limits, bool restricted);

private:
    // The converted name of `key` in host order, converting and remembering it on first use.
    const std::u16string* lookUpOrConvert(vexa::NameKey key, vexa::IString* name, std::int32_t kind);

    std::int32_t m_restricted;
    std::map<vexa::NameKey, std::u16string> m_cacheWide;
    std::set<std::u16string> m_usedWide;
    std::unordered_map<std::u16string, std::int32_t> m_takenWide;
};

}  // namespace fs
