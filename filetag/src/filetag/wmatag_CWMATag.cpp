// WMA and ASF tags over TagLib's ASF file.
#include "filetag/wmatag/CWMATag.h"

#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace filetag::wmatag {

namespace {

const KeyTable& wmaKeyTable() {
    static const KeyTable table = {{"CONTENTGROUP", "WM/ContentGroupDescription"},
                                   {"GROUPING", "WM/ContentGroupDescription"},
                                   {"MIXARTIST", "WM/ModifiedBy"},
                                   {"WWW", "WM/UserWebURL"}};
    return table;
}

const char* attributeOf(Field field) {
    switch (field) {
    case Field::AlbumArtist: return "WM/AlbumArtist";
    case Field::Year: return "WM/Year";
    case Field::Disc: return "WM/PartOfSet";
    case Field::Compilation: return "WM/IsCompilation";
    case Field::Composer: return "WM/Composer";
    case Field::Conductor: return "WM/Conductor";
    case Field::OriginalArtist: return "WM/OriginalArtist";
    case Field::OriginalAlbum: return "WM/OriginalAlbumTitle";
    case Field::OriginalYear: return "WM/OriginalReleaseYear";
    case Field::OriginalLyricist: return "WM/OriginalLyricist";
    case Field::Lyricist: return "WM/Writer";
    case Field::Lyrics: return "WM/Lyrics";
    default: return nullptr;
    }
}

TagLib::String attributeText(const TagLib::ASF::Attribute& attribute) {
    if (attribute.type() == TagLib::ASF::Attribute::DWordType)
        return TagLib::String::number(static_cast<int>(attribute.toUInt()));
    return attribute.toString();
}

}  // namespace

const KeyTable& wmaAttributeTable() {
    static const KeyTable table = {
        {"CopyrightURL", "COPYRIGHTURL"},          {"WM/AudioFileURL", "FILEWEBPAGE"},
        {"WM/AudioSourceURL", "AUDIOSOURCEWEBPAGE"}, {"WM/AuthorURL", "ARTISTWEBPAGE"},
        {"WM/Composer", "COMPOSER"},                {"WM/Grouping", "WORK"},
        {"WM/InitialKey", "INITIALKEY"},            {"WM/IsCompilation", "COMPILATION"},
        {"WM/OriginalAlbumTitle", "ORIGINALALBUM"}, {"WM/OriginalArtist", "ORIGINALARTIST"},
        {"WM/OriginalFilename", "ORIGINALFILENAME"}, {"WM/OriginalLyricist", "ORIGINALLYRICIST"},
        {"WM/OriginalReleaseYear", "ORIGINALYEAR"}, {"WM/PlaylistDelay", "PLAYLISTDELAY"},
        {"WM/PromotionURL", "COMMERCIALINFOWEBPAGE"}, {"WM/RadioStationName", "RADIOSTATION"},
        {"WM/RadioStationOwner", "RADIOSTATIONOWNER"}, {"WM/Track", "TRACKNUMBER"},
        {"WM/UserWebURL", "URL"}};
    return table;
}

std::unique_ptr<TagLib::File> CWMATag::openFile(const std::string& fileName) {
    auto opened = std::make_unique<TagLib::ASF::File>(fileName.c_str(), true, TagLib::AudioProperties::Average);
    if (TagLib::ASF::Tag* tag = opened->tag()) {
        // Attributes stored under property-key names are also given their "WM/" names.
        std::map<std::string, std::string> names(wmaKeyTable().begin(), wmaKeyTable().end());
        for (const auto& [attribute, key] : wmaAttributeTable())
            names.emplace(key, attribute);
        const TagLib::ASF::AttributeListMap& map = tag->attributeListMap();
        for (const auto& [key, attribute] : names) {
            const TagLib::String keyName(key, TagLib::String::UTF8), attributeName(attribute, TagLib::String::UTF8);
            if (map.contains(keyName) && !map[keyName].isEmpty() && !map.contains(attributeName))
                tag->setAttribute(attributeName, map[keyName]);
        }
    }
    return opened;
}

zimra::String CWMATag::read(Field field) const {
    TagLib::ASF::Tag* tag = asf();
    if (!tag)
        return zimra::String("");
    auto first = [&](const char* name) {
        const TagLib::ASF::AttributeListMap& map = tag->attributeListMap();
        return map.contains(name) && !map[name].isEmpty() ? attributeText(map[name].front()) : TagLib::String();
    };
    switch (field) {
    case Field::Title: return fromTagString(tag->title());
    case Field::Artist: return fromTagString(tag->artist());
    case Field::Album: return fromTagString(tag->album());
    case Field::Comment: return fromTagString(tag->comment());
    case Field::Genre: return fromTagString(tag->genre());
    case Field::Track: {
        TagLib::String value = first("WM/TrackNumber");
        return fromTagString(value.isEmpty() ? first("WM/Track") : value);
    }
    case Field::Compilation: {
        const TagLib::ASF::AttributeListMap& map = tag->attributeListMap();
        const bool set = map.contains("WM/IsCompilation") && !map["WM/IsCompilation"].isEmpty() &&
                         map["WM/IsCompilation"].front().toBool();
        return zimra::String(set ? "1" : "0");
    }
    default: return fromTagString(first(attributeOf(field)));
    }
}

void CWMATag::write(Field field, const zimra::String& text) {
    TagLib::ASF::Tag* tag = asf();
    if (!tag)
        return;
    const TagLib::String value = toTagString(text);
    switch (field) {
    case Field::Title: tag->setTitle(value); return;
    case Field::Artist: tag->setArtist(value); return;
    case Field::Album: tag->setAlbum(value); return;
    case Field::Comment: tag->setComment(value); return;
    case Field::Genre: tag->setGenre(value); return;
    case Field::Track:
        tag->setAttribute("WM/Track", TagLib::ASF::Attribute(value));
        tag->setAttribute("WM/TrackNumber", TagLib::ASF::Attribute(value));
        return;
    case Field::Compilation: tag->setAttribute("WM/IsCompilation", TagLib::ASF::Attribute(value == "1")); return;
    default: tag->setAttribute(attributeOf(field), TagLib::ASF::Attribute(value)); return;
    }
}

int CWMATag::getCoverArtCount() const {
    TagLib::ASF::Tag* tag = asf();
    return tag && tag->attributeListMap().contains("WM/Picture")
               ? static_cast<int>(tag->attributeListMap()["WM/Picture"].size())
               : 0;
}

zimra::P<ICoverArt> CWMATag::getCoverArt(int index) {
    if (index < 0 || index >= getCoverArtCount())
        return nullptr;
    return zimra::create<CCoverArt>(asf()->attributeListMap()["WM/Picture"][static_cast<unsigned int>(index)].toPicture(),
                                    memoryManager);
}

void CWMATag::addCoverArt(const zimra::P<zimra::IMemoryBlock>& data, const zimra::CMimeType& type,
                          CoverArtType pictureType) {
    TagLib::ASF::Tag* tag = asf();
    if (!tag || !data)
        return;
    TagLib::ASF::Picture picture;
    picture.setPicture(
        TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()), static_cast<unsigned int>(data->getSize())));
    picture.setMimeType(toTagString(type.toString()));
    picture.setType(static_cast<TagLib::ASF::Picture::Type>(toLibraryPictureType(pictureType)));
    tag->addAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
}

void CWMATag::removeCoverArt(int index) {
    if (index < 0 || index >= getCoverArtCount())
        return;
    TagLib::ASF::AttributeList list = asf()->attributeListMap()["WM/Picture"];
    list.erase(std::next(list.begin(), index));
    asf()->setAttribute("WM/Picture", list);
}

void CWMATag::removeAllCoverArts() {
    if (TagLib::ASF::Tag* tag = asf())
        tag->removeItem("WM/Picture");
}

TagLib::PropertyMap CWMATag::getProperties() {
    open();
    TagLib::ASF::Tag* tag = asf();
    if (!tag)
        return {};
    TagLib::PropertyMap map = tag->properties();
    if (!map.unsupportedData().isEmpty())
        addMappedProperties(map, wmaAttributeTable(), [tag](const std::string& name) {
            const TagLib::ASF::AttributeListMap& attributes = tag->attributeListMap();
            const TagLib::String key(name, TagLib::String::UTF8);
            return attributes.contains(key) && !attributes[key].isEmpty() ? attributeText(attributes[key].front())
                                                                          : TagLib::String();
        });
    return map;
}

void CWMATag::copyFrom(const zimra::P<IFileTag>& other) {
    open();
    if (!file || !other)
        return;
    if (TagLib::ASF::Tag* tag = asf()) {
        const TagLib::PropertyMap left = file->setProperties(other->getProperties());
        applyMappedProperties(left, wmaAttributeTable(),
                              [tag](const TagLib::String&, const std::string& name, const TagLib::StringList& values) {
                                  const TagLib::String attribute(name, TagLib::String::UTF8);
                                  tag->removeItem(attribute);
                                  for (const TagLib::String& value : values)
                                      tag->addAttribute(attribute, TagLib::ASF::Attribute(value));
                              });
    }
    copyCoverArts(zimra::cast<ICoverArtFileTag>(other.get()), this);
}

CCoverArt::CCoverArt(const TagLib::ASF::Picture& copy, const zimra::P<zimra::IMemoryManager>& manager)
    : picture(copy), memoryManager(manager) {
    const zimra::String stored = fromTagString(picture.mimeType());
    if (isValidMimeType(stored))
        return;
    mimeReplaced = true;
    const TagLib::ByteVector bytes = picture.picture();
    zimra::P<zimra::CMimeType> detected =
        detectImageMimeType(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    picture.setMimeType(toTagString(detected ? detected->toString() : zimra::String("image/jpeg")));
}

zimra::P<zimra::CMimeType> CCoverArt::getMimeType() const {
    return zimra::create<zimra::CMimeType>(fromTagString(picture.mimeType()));
}

void CCoverArt::setMimeType(const zimra::CMimeType& type) {
    picture.setMimeType(toTagString(type.toString()));
}

CoverArtType CCoverArt::getType() const {
    return fromLibraryPictureType(static_cast<int>(picture.type()));
}

void CCoverArt::setType(CoverArtType type) {
    picture.setType(static_cast<TagLib::ASF::Picture::Type>(toLibraryPictureType(type)));
}

zimra::P<zimra::IMemoryBlock> CCoverArt::getData() {
    const TagLib::ByteVector bytes = picture.picture();
    return copyToMemoryBlock(bytes.data(), static_cast<int32_t>(bytes.size()), memoryManager);
}

void CCoverArt::setData(const zimra::P<zimra::IMemoryBlock>& data) {
    picture.setPicture(data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                                 static_cast<unsigned int>(data->getSize()))
                            : TagLib::ByteVector());
}

}  // namespace filetag::wmatag
