// ISO 9660 level 1 names, and the 8-bit conversion every 8-bit converter shares.
#include "fs/CISOLevel1NameConverter.h"

#include "NameRules.h"

#include <cstring>

namespace fs {

using Level1 = CISOFilesystem::CISOLevel1NameConverter;

namespace {
constexpr Level1::Limits kLevel1{8, 12, 8, 11, 4, true, false};

std::string_view level1SourceText(vexa::IString* name) {
    if (!name)
        return {};
    const char* text = name->text8();
    return std::string_view(text, strnlen(text, Level1::kSourceLimit));
}

// d-characters: digits, capitals and '_'; letters with accents of Windows-1252 lose them.
char dCharacter(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_')
        return static_cast<char>(c);
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    switch (c) {
    case 0x83: return 'F';
    case 0x8A: case 0x9A: case 0xDF: return 'S';
    case 0x9F: case 0xDD: case 0xFD: case 0xFF: return 'Y';
    case 0xC7: case 0xE7: return 'C';
    case 0xD0: case 0xF0: return 'D';
    case 0xD1: case 0xF1: return 'N';
    case 0xD8: case 0xF8: return 'O';
    default: break;
    }
    if ((c >= 0xC0 && c <= 0xC6) || (c >= 0xE0 && c <= 0xE6))
        return 'A';
    if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB))
        return 'E';
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF))
        return 'I';
    if ((c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6))
        return 'O';
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC))
        return 'U';
    return '_';
}
}  // namespace

Level1::CISOLevel1NameConverter(vexa::IEngineManager* manager) : CISOLevel1NameConverter(manager, kLevel1) {}

Level1::CISOLevel1NameConverter(vexa::IEngineManager* manager, const Limits& limits)
    : m_limits(limits), m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)) {}

std::int32_t Level1::getConvertedLength(vexa::NameKey key, vexa::IString* name, std::int32_t kind) {
    if (auto it = m_cache.find(key); it != m_cache.end())
        return static_cast<std::int32_t>(it->second.size());
    std::string scratch;
    if (!convert(key, level1SourceText(name), scratch, kind))
        return -1;
    return static_cast<std::int32_t>(scratch.size());
}

bool Level1::convertName(vexa::NameKey key, void* output, std::int32_t outputSize, vexa::IString* name,
                         std::int32_t kind) {
    const std::string* result = nullptr;
    std::string converted;
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        result = &it->second;
    } else {
        if (!convert(key, level1SourceText(name), converted, kind))
            return false;
        result = &converted;
    }
    if (!output || outputSize < static_cast<std::int32_t>(result->size()))
        return false;
    std::memcpy(output, result->data(), result->size());
    return true;
}

vexa::IString* Level1::convertNameToString(vexa::NameKey key, vexa::IString* name, std::int32_t kind) {
    const std::int32_t length = getConvertedLength(key, name, kind);
    if (length < 0 || !m_manager)
        return nullptr;
    auto buffer = vexa::CPtr<vexa::IBuffer>::adopt(m_manager->allocateBuffer(static_cast<std::uint64_t>(length) + 1));
    if (!buffer || !convertName(key, buffer->data(), length, name, kind))
        return nullptr;
    return m_manager->createString8(static_cast<const char*>(buffer->data()), length);
}

vexa::IString* Level1::convertNameToStringWithoutVersion(vexa::NameKey key, vexa::IString* name,
                                                         std::int32_t kind) {
    std::int32_t length = getConvertedLength(key, name, kind);
    if (length < 0 || !m_manager)
        return nullptr;
    auto buffer = vexa::CPtr<vexa::IBuffer>::adopt(m_manager->allocateBuffer(static_cast<std::uint64_t>(length) + 1));
    if (!buffer || !convertName(key, buffer->data(), length, name, kind))
        return nullptr;
    if (kind == vexa::namekind::File && length >= 2)
        length -= 2;
    return m_manager->createString8(static_cast<const char*>(buffer->data()), length);
}

void Level1::reserveName(vexa::IString* name) {
    std::string text(level1SourceText(name));
    if (m_limits.version)
        text += ";1";
    m_used.insert(std::move(text));
}

bool Level1::convert(vexa::NameKey key, std::string_view text, std::string& output, std::int32_t kind) {
    std::string work;
    if (kind == vexa::namekind::File)
        shapeFileName(text, work);
    else if (kind == vexa::namekind::Directory)
        shapeDirectoryName(text, work);
    else
        shapeLabel(text, work);
    mapCharacters(work, kind);
    std::int32_t counter = 1;
    while (!findFreeNumber(work, counter)) {
        const bool grown = kind == vexa::namekind::File        ? addFilePlaceholder(work)
                           : kind == vexa::namekind::Directory ? addDirectoryPlaceholder(work)
                                                               : addLabelPlaceholder(work);
        if (!grown)
            return false;  // every character is already a digit place
    }
    if (!fillNumber(work, output, counter))
        return false;
    m_used.insert(output);
    m_cache[key] = output;
    return true;
}

bool Level1::findFreeNumber(const std::string& work, std::int32_t& counter) {
    return namerules::findFreeNumber(work, counter, m_limits.namePart, m_used, m_taken);
}

bool Level1::fillNumber(const std::string& work, std::string& output, std::int32_t counter) {
    return namerules::fillNumber(work, output, counter, m_limits.namePart);
}

void Level1::shapeFileName(std::string_view source, std::string& output) {
    output = namerules::shapeLevel1File(source, m_limits);
}

void Level1::shapeDirectoryName(std::string_view source, std::string& output) {
    output = namerules::cut(source, m_limits.directory);
}

void Level1::shapeLabel(std::string_view source, std::string& output) {
    output = namerules::cut(source, m_limits.label);
}

bool Level1::addFilePlaceholder(std::string& work) { return namerules::addFilePlaceholder(work, m_limits); }

bool Level1::addDirectoryPlaceholder(std::string& work) {
    return namerules::addWholePlaceholder(work, m_limits.directory);
}

bool Level1::addLabelPlaceholder(std::string& work) { return namerules::addWholePlaceholder(work, m_limits.label); }

void Level1::mapCharacters(std::string& work, std::int32_t kind) {
    namerules::mapCharacters(work, kind, m_limits,
                             [this](char c, std::int32_t position, std::int32_t last) {
                                 return mapCharacter(c, position, last);
                             });
}

char Level1::mapCharacter(char c, std::int32_t, std::int32_t) { return dCharacter(static_cast<unsigned char>(c)); }

}  // namespace fs
