// What every tag class shares: text and file-name conversions, picture types, MIME detection, picture
// bytes, and the property tables that map format names to property keys.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <taglib/tfile.h>
#include <taglib/tstring.h>

#include "filetag/IFileTag.h"

namespace filetag {

// TagLib strings are Unicode already, whatever the file stored: they are taken as they are.
zimra::String fromTagString(const TagLib::String& text);
TagLib::String toTagString(const zimra::String& text);
// The local path of a file URI (UTF-8 on this platform).
std::string toFileName(const zimra::IURI& uri);
std::string lowerAscii(std::string text);

int toLibraryPictureType(CoverArtType type);
CoverArtType fromLibraryPictureType(int type);
bool isValidMimeType(const zimra::String& text);
// JPEG (JFIF), PNG, BMP or GIF from the first bytes; null for anything else.
zimra::P<zimra::CMimeType> detectImageMimeType(const unsigned char* bytes, std::size_t size);
// A MIME type for a picture whose stored text is no MIME type.
zimra::String repairedMimeType(const zimra::String& stored, const unsigned char* bytes, std::size_t size);

zimra::P<zimra::IMemoryBlock> createMemoryBlock(int32_t size, const zimra::P<zimra::IMemoryManager>& manager);
zimra::P<zimra::IMemoryBlock> copyToMemoryBlock(const void* bytes, int32_t size,
                                                const zimra::P<zimra::IMemoryManager>& manager);
zimra::P<zimra::IMemoryBlock> readFileToMemoryBlock(const zimra::IURI& uri,
                                                    const zimra::P<zimra::IMemoryManager>& manager);

// Format name (frame identifier, attribute name, item key) to property key.
using KeyTable = std::map<std::string, std::string>;
using NameReader = std::function<TagLib::String(const std::string& name)>;
using NameWriter = std::function<void(const TagLib::String& key, const std::string& name, const TagLib::StringList&)>;

void addMappedProperties(TagLib::PropertyMap& map, const KeyTable& table, const NameReader& reader);
TagLib::PropertyMap applyMappedProperties(const TagLib::PropertyMap& map, const KeyTable& table,
                                          const NameWriter& writer);
int mergeProperties(TagLib::PropertyMap& target, const TagLib::PropertyMap& source);
// Replaces the destination's pictures by those of the source (none when it has none).
void copyCoverArts(ICoverArtFileTag* source, ICoverArtFileTag* destination);

}  // namespace filetag
