// The tags of FLAC, Ogg Vorbis, Opus, MP4 and APE files.
#include "filetag/CPropertyFileTag.h"

#include <taglib/apefile.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace filetag {

namespace {

const char* keyOf(Field field) {
    static const char* const kKeys[] = {"TITLE",          "ARTIST",        "ALBUM",          "ALBUMARTIST",
                                        "TRACKNUMBER",    "DATE",          "GENRE",          "COMMENT",
                                        "DISCNUMBER",     "COMPILATION",   "COMPOSER",       "CONDUCTOR",
                                        "ORIGINALARTIST", "ORIGINALALBUM", "ORIGINALDATE",   "ORIGINALLYRICIST",
                                        "LYRICIST",       "LYRICS"};
    return kKeys[static_cast<int>(field)];
}

int mp4Format(const TagLib::String& mime) {
    const std::string type = lowerAscii(mime.to8Bit(true));
    if (type.ends_with("png"))
        return TagLib::MP4::CoverArt::PNG;
    if (type.ends_with("bmp"))
        return TagLib::MP4::CoverArt::BMP;
    if (type.ends_with("gif"))
        return TagLib::MP4::CoverArt::GIF;
    return TagLib::MP4::CoverArt::JPEG;
}

const char* mp4Mime(int format) {
    switch (format) {
    case TagLib::MP4::CoverArt::PNG: return "image/png";
    case TagLib::MP4::CoverArt::BMP: return "image/bmp";
    case TagLib::MP4::CoverArt::GIF: return "image/gif";
    default: return "image/jpeg";
    }
}

TagLib::Ogg::XiphComment* xiphOf(TagLib::File* file) {
    return file ? dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag()) : nullptr;
}

}  // namespace

CPictureCopy::CPictureCopy(const SPicture& copy, const zimra::P<zimra::IMemoryManager>& manager)
    : picture(copy), memoryManager(manager) {
    const zimra::String stored = fromTagString(picture.mimeType);
    if (isValidMimeType(stored))
        return;
    mimeReplaced = true;
    picture.mimeType = toTagString(repairedMimeType(
        stored, reinterpret_cast<const unsigned char*>(picture.data.data()), picture.data.size()));
}

zimra::P<zimra::CMimeType> CPictureCopy::getMimeType() const {
    return zimra::create<zimra::CMimeType>(fromTagString(picture.mimeType));
}

void CPictureCopy::setMimeType(const zimra::CMimeType& type) {
    picture.mimeType = toTagString(type.toString());
}

zimra::P<zimra::IMemoryBlock> CPictureCopy::getData() {
    return copyToMemoryBlock(picture.data.data(), static_cast<int32_t>(picture.data.size()), memoryManager);
}

void CPictureCopy::setData(const zimra::P<zimra::IMemoryBlock>& data) {
    picture.data = data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                             static_cast<unsigned int>(data->getSize()))
                        : TagLib::ByteVector();
}

std::unique_ptr<TagLib::File> CPropertyFileTag::openFile(const std::string& fileName) {
    const char* name = fileName.c_str();
    constexpr auto style = TagLib::AudioProperties::Average;
    switch (kind) {
    case Kind::Flac: return std::make_unique<TagLib::FLAC::File>(name, false, style);
    case Kind::OggFlac: return std::make_unique<TagLib::Ogg::FLAC::File>(name, false, style);
    case Kind::Vorbis: return std::make_unique<TagLib::Ogg::Vorbis::File>(name, false, style);
    case Kind::Opus: return std::make_unique<TagLib::Ogg::Opus::File>(name, false, style);
    case Kind::Mp4: return std::make_unique<TagLib::MP4::File>(name, false, style);
    case Kind::Ape: return std::make_unique<TagLib::APE::File>(name, false, style);
    }
    return nullptr;
}

int CPropertyFileTag::getSupportedFields() const {
    // MP4 items have no original lyricist.
    return kind == Kind::Mp4 ? 0xFFDFF : kAllFields;
}

zimra::String CPropertyFileTag::read(Field field) const {
    // TagLib leaves the tag of a file it could not parse null and would follow it.
    if (!isValid())
        return zimra::String("");
    const TagLib::PropertyMap map = file->properties();
    const TagLib::String key = keyOf(field);
    if (!map.contains(key) || map[key].isEmpty())
        return zimra::String("");
    return fromTagString(map[key].front());
}

void CPropertyFileTag::write(Field field, const zimra::String& text) {
    if (!isValid())
        return;
    TagLib::PropertyMap map = file->properties();
    const TagLib::String value = toTagString(text);
    if (value.isEmpty())
        map.erase(keyOf(field));
    else
        map.replace(keyOf(field), TagLib::StringList(value));
    file->setProperties(map);
}

TagLib::PropertyMap CPropertyFileTag::getProperties() {
    open();
    return isValid() ? file->properties() : TagLib::PropertyMap();
}

void CPropertyFileTag::copyFrom(const zimra::P<IFileTag>& other) {
    open();
    if (!isValid() || !other)
        return;
    file->setProperties(other->getProperties());
    copyCoverArts(zimra::cast<ICoverArtFileTag>(other.get()), this);
}

std::vector<SPicture> CPropertyFileTag::pictures() const {
    std::vector<SPicture> list;
    if (!isValid())
        return list;
    auto fromFlac = [&](const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
        for (const TagLib::FLAC::Picture* p : pictures)
            list.push_back({p->data(), p->mimeType(), static_cast<int>(p->type())});
    };
    switch (kind) {
    case Kind::Flac: fromFlac(static_cast<TagLib::FLAC::File&>(*file).pictureList()); break;
    case Kind::OggFlac:
    case Kind::Vorbis:
    case Kind::Opus:
        if (TagLib::Ogg::XiphComment* xiph = xiphOf(file.get()))
            fromFlac(xiph->pictureList());
        break;
    case Kind::Mp4: {
        TagLib::MP4::Tag* tag = static_cast<TagLib::MP4::File&>(*file).tag();
        if (tag && tag->contains("covr"))
            for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList())
                list.push_back({art.data(), mp4Mime(art.format()), 3});
        break;
    }
    case Kind::Ape: break;
    }
    return list;
}

void CPropertyFileTag::storePictures(const std::vector<SPicture>& list) {
    if (!isValid())
        return;
    auto toFlac = [](const SPicture& p) {
        auto* picture = new TagLib::FLAC::Picture();
        picture->setData(p.data);
        picture->setMimeType(p.mimeType);
        picture->setType(static_cast<TagLib::FLAC::Picture::Type>(p.libraryType));
        return picture;
    };
    switch (kind) {
    case Kind::Flac: {
        auto& flac = static_cast<TagLib::FLAC::File&>(*file);
        flac.removePictures();
        for (const SPicture& p : list)
            flac.addPicture(toFlac(p));
        break;
    }
    case Kind::OggFlac:
    case Kind::Vorbis:
    case Kind::Opus:
        if (TagLib::Ogg::XiphComment* xiph = xiphOf(file.get())) {
            xiph->removeAllPictures();
            for (const SPicture& p : list)
                xiph->addPicture(toFlac(p));
        }
        break;
    case Kind::Mp4: {
        TagLib::MP4::Tag* tag = static_cast<TagLib::MP4::File&>(*file).tag();
        if (!tag)
            break;
        TagLib::MP4::CoverArtList covers;
        for (const SPicture& p : list)
            covers.append(TagLib::MP4::CoverArt(static_cast<TagLib::MP4::CoverArt::Format>(mp4Format(p.mimeType)), p.data));
        if (covers.isEmpty())
            tag->removeItem("covr");
        else
            tag->setItem("covr", TagLib::MP4::Item(covers));
        break;
    }
    case Kind::Ape: break;
    }
}

zimra::P<ICoverArt> CPropertyFileTag::getCoverArt(int index) {
    const std::vector<SPicture> list = pictures();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return zimra::create<CPictureCopy>(list[static_cast<std::size_t>(index)], memoryManager);
}

void CPropertyFileTag::addCoverArt(const zimra::P<zimra::IMemoryBlock>& data, const zimra::CMimeType& type,
                                   CoverArtType pictureType) {
    if (!data || !isOpen())
        return;
    std::vector<SPicture> list = pictures();
    list.push_back({TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                       static_cast<unsigned int>(data->getSize())),
                    toTagString(type.toString()), toLibraryPictureType(pictureType)});
    storePictures(list);
}

void CPropertyFileTag::removeCoverArt(int index) {
    std::vector<SPicture> list = pictures();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + index);
    storePictures(list);
}

void CPropertyFileTag::removeAllCoverArts() {
    storePictures({});
}

}  // namespace filetag
