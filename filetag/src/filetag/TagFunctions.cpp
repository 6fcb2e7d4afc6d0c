// What every tag class shares: conversions, picture types, MIME detection, picture bytes, property tables.
#include "filetag/TagFunctions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/IInStream.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace filetag {

zimra::String fromTagString(const TagLib::String& text) {
    return zimra::fromUTF8(text.to8Bit(true));
}

TagLib::String toTagString(const zimra::String& text) {
    if (text->isNull())
        return TagLib::String();
    const zimra::String bytes = zimra::toUTF8(text);
    return TagLib::String(std::string(reinterpret_cast<const char*>(bytes->getData()),
                                      static_cast<std::size_t>(bytes->getByteLength())),
                          TagLib::String::UTF8);
}

std::string toFileName(const zimra::IURI& uri) {
    const zimra::String path = zimra::get<zimra::IPathes>()->uriToPath(uri, false);
    if (path->isNull())
        throw zimra::CException(zimra::String("Not a local file: ") + uri.toString(), zimra::String(""));
    const zimra::String bytes = zimra::toUTF8(path);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<std::size_t>(bytes->getByteLength()));
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int toLibraryPictureType(CoverArtType type) {
    switch (type) {
    case 0: return 3;
    case 1: return 4;
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    default: return type >= 5 && type <= 20 ? type : 0;
    }
}

CoverArtType fromLibraryPictureType(int type) {
    switch (type) {
    case 3: return 0;
    case 4: return 1;
    case 1: return 3;
    case 2: return 4;
    default: return type >= 5 && type <= 20 ? type : 2;
    }
}

bool isValidMimeType(const zimra::String& text) {
    try {
        zimra::CMimeType parsed(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

zimra::P<zimra::CMimeType> detectImageMimeType(const unsigned char* b, std::size_t size) {
    const char* type = nullptr;
    if (size >= 11 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF && b[3] == 0xE0 && std::memcmp(b + 6, "JFIF", 4) == 0)
        type = "image/jpeg";
    else if (size >= 5 && b[0] == 0x89 && std::memcmp(b + 1, "PNG", 3) == 0)
        type = "image/png";
    else if (size >= 2 && b[0] == 'B' && b[1] == 'M')
        type = "image/bmp";
    else if (size >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
        type = "image/gif";
    return type ? zimra::create<zimra::CMimeType>(zimra::String(type)) : nullptr;
}

zimra::String repairedMimeType(const zimra::String& stored, const unsigned char* bytes, std::size_t size) {
    if (size == 0)
        return zimra::String("image/jpeg");
    if (zimra::P<zimra::CMimeType> detected = detectImageMimeType(bytes, size))
        return detected->toString();
    std::string lower = toTagString(stored).to8Bit(true);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower.empty() || lower == "jpg" || lower == "jpeg")
        return zimra::String("image/jpeg");
    if (lower == "png")
        return zimra::String("image/png");
    return stored;
}

zimra::P<zimra::IMemoryBlock> createMemoryBlock(int32_t size, const zimra::P<zimra::IMemoryManager>& manager) {
    if (size < 1)
        return nullptr;
    if (manager)
        return manager->createMemoryBlock(size);
    return zimra::create<zimra::CMemoryBlock>(size);
}

zimra::P<zimra::IMemoryBlock> copyToMemoryBlock(const void* bytes, int32_t size,
                                                const zimra::P<zimra::IMemoryManager>& manager) {
    if (size < 1 || !bytes)
        return nullptr;
    zimra::P<zimra::IMemoryBlock> block = createMemoryBlock(size, manager);
    std::memcpy(block->getData(), bytes, static_cast<std::size_t>(size));
    return block;
}

zimra::P<zimra::IMemoryBlock> readFileToMemoryBlock(const zimra::IURI& uri,
                                                    const zimra::P<zimra::IMemoryManager>& manager) {
    zimra::P<zimra::IInStream> in;
    try {
        in = zimra::get<zimra::IStreamManager>()->createInStream(uri, 1);
    } catch (const zimra::CException&) {
        return nullptr;
    }
    std::vector<char> bytes;
    char buffer[65536];
    for (int32_t n; (n = in->read(buffer, sizeof buffer)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > (256u << 20))
            break;  // no cover picture is that large
    }
    in->close();
    return copyToMemoryBlock(bytes.data(), static_cast<int32_t>(bytes.size()), manager);
}

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void addMappedProperties(TagLib::PropertyMap& map, const KeyTable& table, const NameReader& reader) {
    if (table.empty())
        return;
    std::map<std::string, std::string> upperTable;
    for (const auto& [name, key] : table)
        upperTable.emplace(upper(name), upper(key));
    if (!map.unsupportedData().isEmpty()) {
        TagLib::StringList left;
        for (const TagLib::String& entry : map.unsupportedData()) {
            const std::string wanted = upper(entry.to8Bit(true));
            auto found = upperTable.find(wanted);
            if (wanted.empty() || found == upperTable.end()) {
                left.append(entry);
                continue;
            }
            map[TagLib::String(found->second, TagLib::String::UTF8)] = TagLib::StringList(reader(entry.to8Bit(true)));
        }
        map.unsupportedData() = left;
    }
    std::vector<TagLib::String> removed;
    for (const auto& [key, values] : map) {
        auto found = upperTable.find(upper(key.to8Bit(true)));
        if (found == upperTable.end())
            continue;
        removed.push_back(key);
        const TagLib::String mapped(found->second, TagLib::String::UTF8);
        if (!map.contains(mapped))
            map.insert(mapped, values);
    }
    for (const TagLib::String& key : removed)
        map.erase(key);
}

TagLib::PropertyMap applyMappedProperties(const TagLib::PropertyMap& map, const KeyTable& table,
                                          const NameWriter& writer) {
    TagLib::PropertyMap left;
    if (map.isEmpty())
        return left;
    left = map;
    for (const auto& [key, values] : map) {
        const std::string wanted = upper(key.to8Bit(true));
        if (wanted == "TRACKNUMBER")
            continue;
        for (const auto& [name, property] : table)
            if (upper(property) == wanted) {
                writer(key, name, values);
                left.erase(key);
                break;
            }
    }
    return left;
}

int mergeProperties(TagLib::PropertyMap& target, const TagLib::PropertyMap& source) {
    for (const auto& [key, values] : source)
        if (!target.contains(key))
            target.insert(key, values);
    for (const TagLib::String& entry : source.unsupportedData())
        if (!target.unsupportedData().contains(entry))
            target.unsupportedData().append(entry);
    return 0;
}

void copyCoverArts(ICoverArtFileTag* source, ICoverArtFileTag* destination) {
    if (!destination)
        return;
    // The source may be the destination itself: its pictures are read before any is removed.
    struct Picture {
        zimra::P<zimra::IMemoryBlock> data;
        zimra::P<zimra::CMimeType> mime;
        CoverArtType type;
    };
    std::vector<Picture> pictures;
    for (int i = 0; source && i < source->getCoverArtCount(); ++i) {
        zimra::P<ICoverArt> picture = source->getCoverArt(i);
        if (!picture)
            continue;
        zimra::P<zimra::IMemoryBlock> data = picture->getData();
        if (data)
            pictures.push_back({data, picture->getMimeType(), picture->getType()});
    }
    destination->removeAllCoverArts();
    for (const Picture& picture : pictures)
        destination->addCoverArt(picture.data, *picture.mime, picture.type);
}

}  // namespace filetag
