// Joliet names: UTF-16, case kept, written big-endian.
#include "fs/CISOJolietNameConverter.h"

#include "NameRules.h"

#include <cstring>

namespace fs {

using Joliet = CISOFilesystem::CISOJolietNameConverter;

namespace {
constexpr Joliet::Limits kJoliet{60, 64, 64, 16, 62, true, true};

std::u16string_view jolietSourceText(vexa::IString* name) {
    if (!name)
        return {};
    return namerules::cut(std::u16string_view(name->text16()), Joliet::kSourceLimit);
}

void writeBigEndian(const std::u16string& text, void* output) {
    auto* out = static_cast<unsigned char*>(output);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<unsigned char>(text[i] >> 8);
        out[2 * i + 1] = static_cast<unsigned char>(text[i] & 0xFF);
    }
}
}  // namespace

Joliet::CISOJolietNameConverter(vexa::IEngineManager* manager, bool restricted)
    : CISOJolietNameConverter(manager, kJoliet, restricted) {}

Joliet::CISOJolietNameConverter(vexa::IEngineManager* manager, const Limits& limits, bool restricted)
    : CISORomeoNameConverter(manager, limits), m_restricted(restricted ? 1 : 0) {}

const std::u16string* Joliet::lookUpOrConvert(vexa::NameKey key, vexa::IString* name, std::int32_t kind) {
    if (auto it = m_cacheWide.find(key); it != m_cacheWide.end())
        return &it->second;
    std::u16string converted;
    if (!convertWide(jolietSourceText(name), converted, kind))
        return nullptr;
    m_usedWide.insert(converted);
    return &(m_cacheWide[key] = std::move(converted));
}

std::int32_t Joliet::getConvertedLength(vexa::NameKey key, vexa::IString* name, std::int32_t kind) {
    const std::u16string* result = lookUpOrConvert(key, name, kind);
    return result ? static_cast<std::int32_t>(result->size() * 2) : -1;
}

bool Joliet::convertName(vexa::NameKey key, void* output, std::int32_t outputSize, vexa::IString* name,
                         std::int32_t kind) {
    const std::u16string* result = lookUpOrConvert(key, name, kind);
    if (!result || !output || outputSize < static_cast<std::int32_t>(result->size() * 2))
        return false;
    writeBigEndian(*result, output);
    return true;
}

vexa::IString* Joliet::convertNameToString(vexa::NameKey key, vexa::IString* name, std::int32_t kind) {
    const std::u16string* result = lookUpOrConvert(key, name, kind);
    if (!result || !m_manager)
        return nullptr;
    return m_manager->createString16(result->data(), static_cast<std::int32_t>(result->size()));
}

vexa::IString* Joliet::convertNameToStringWithoutVersion(vexa::NameKey key, vexa::IString* name, std::int32_t kind) {
    const std::u16string* result = lookUpOrConvert(key, name, kind);
    if (!result || !m_manager)
        return nullptr;
    std::size_t length = result->size();
    if (kind == vexa::namekind::File && length >= 2)
        length -= 2;
    return m_manager->createString16(result->data(), static_cast<std::int32_t>(length));
}

void Joliet::reserveName(vexa::IString* name) {
    std::u16string text(jolietSourceText(name));
    if (m_limits.version)
        text += u";1";
    m_usedWide.insert(std::move(text));
}

bool Joliet::convertWide(std::u16string_view text, std::u16string& output, std::int32_t kind) {
    std::u16string work;
    if (kind == vexa::namekind::File)
        shapeFileNameWide(text, work);
    else if (kind == vexa::namekind::Directory)
        shapeDirectoryNameWide(text, work);
    else
        shapeLabelWide(text, work);
    mapCharactersWide(work, kind);
    std::int32_t counter = 1;
    while (!findFreeNumberWide(work, counter)) {
        // Labels number like directories here.
        const bool grown = kind == vexa::namekind::File ? addFilePlaceholderWide(work) : addDirectoryPlaceholderWide(work);
        if (!grown)
            return false;
    }
    return fillNumberWide(work, output, counter);
}

bool Joliet::findFreeNumberWide(const std::u16string& work, std::int32_t& counter) {
    return namerules::findFreeNumber(work, counter, m_limits.namePart, m_usedWide, m_takenWide);
}

bool Joliet::fillNumberWide(const std::u16string& work, std::u16string& output, std::int32_t counter) {
    return namerules::fillNumber(work, output, counter, m_limits.namePart);
}

void Joliet::shapeFileNameWide(std::u16string_view source, std::u16string& output) {
    output = namerules::shapeWideFile(source, m_limits);
}

void Joliet::shapeDirectoryNameWide(std::u16string_view source, std::u16string& output) {
    output = namerules::cut(source, m_limits.directory);
}

void Joliet::shapeLabelWide(std::u16string_view source, std::u16string& output) {
    output = namerules::cut(source, m_limits.label);
}

bool Joliet::addFilePlaceholderWide(std::u16string& work) { return namerules::addFilePlaceholder(work, m_limits); }

bool Joliet::addDirectoryPlaceholderWide(std::u16string& work) {
    return namerules::addWholePlaceholder(work, m_limits.directory);
}

bool Joliet::addLabelPlaceholderWide(std::u16string& work) {
    return namerules::addWholePlaceholder(work, m_limits.label);
}

void Joliet::mapCharactersWide(std::u16string& work, std::int32_t kind) {
    namerules::mapCharacters(work, kind, m_limits,
                             [this](char16_t c, std::int32_t position, std::int32_t last) {
                                 return mapCharacterWide(c, position, last);
                             });
}

char16_t Joliet::mapCharacterWide(char16_t c, std::int32_t position, std::int32_t last) {
    if (c < 0x20 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'?' || c == u'\\')
        return u'_';
    if (c == u' ')
        return position == 0 || position == last ? u'_' : u' ';
    if (m_restricted && (c == u'<' || c == u'>' || c == u'|' || c == u'"'))
        return u'_';
    return c;
}

}  // namespace fs
