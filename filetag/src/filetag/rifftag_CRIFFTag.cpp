// WAV tags over TagLib's RIFF WAV file.
#include "filetag/rifftag/CRIFFTag.h"

#include "zimra/Cast.h"

namespace filetag::rifftag {

namespace {

// The INFO chunks that hold a field besides its ID3v2 frame.
std::vector<const char*> infoChunksOf(Field field) {
    switch (field) {
    case Field::Track: return {"IPRT", "ITRK"};
    case Field::Year: return {"ICRD"};
    case Field::Composer: return {"IMUS"};
    case Field::Lyricist: return {"IWRI"};
    default: return {};
    }
}

}  // namespace

std::unique_ptr<TagLib::File> CRIFFTag::openFile(const std::string& fileName) {
    auto opened = std::make_unique<TagLib::RIFF::WAV::File>(fileName.c_str(), false, TagLib::AudioProperties::Average);
    id3v2 = opened->ID3v2Tag();
    info = opened->InfoTag();
    return opened;
}

bool CRIFFTag::saveFile() {
    return static_cast<TagLib::RIFF::WAV::File&>(*file).save(TagLib::RIFF::WAV::File::AllTags,
                                                              TagLib::File::StripOthers, TagLib::ID3v2::v3);
}

zimra::String CRIFFTag::read(Field field) const {
    auto standard = [&](TagLib::String (TagLib::Tag::*get)() const) {
        TagLib::String value = id3v2 ? (id3v2->*get)() : TagLib::String();
        if (value.isEmpty() && info)
            value = (info->*get)();
        return fromTagString(value);
    };
    auto infoText = [&](const char* chunk) { return info ? info->fieldText(chunk) : TagLib::String(); };
    switch (field) {
    case Field::Title: return standard(&TagLib::Tag::title);
    case Field::Artist: return standard(&TagLib::Tag::artist);
    case Field::Album: return standard(&TagLib::Tag::album);
    case Field::Comment: return standard(&TagLib::Tag::comment);
    case Field::Genre: return standard(&TagLib::Tag::genre);
    case Field::Track: {
        TagLib::String value = infoText("IPRT");
        if (value.isEmpty())
            value = infoText("ITRK");
        return fromTagString(id3v2 ? id3tag::getFrameText(id3v2, "TRCK", TagLib::String()) : value);
    }
    case Field::Year:
        return fromTagString(id3v2 ? id3tag::getFrameText(id3v2, "TDRC", TagLib::String()) : infoText("ICRD"));
    case Field::Composer:
    case Field::Lyricist: {
        const TagLib::String own = infoText(infoChunksOf(field).front());
        const TagLib::String frame = id3tag::getFrameText(id3v2, id3tag::frameOf(field), TagLib::String());
        return fromTagString(!frame.isEmpty() || own.isEmpty() ? frame : own);
    }
    default: return fromTagString(id3tag::getFrameText(id3v2, id3tag::frameOf(field), TagLib::String()));
    }
}

void CRIFFTag::write(Field field, const zimra::String& text) {
    const TagLib::String value = toTagString(text);
    auto standard = [&](void (TagLib::Tag::*set)(const TagLib::String&)) {
        if (info)
            (info->*set)(value);
        if (id3v2)
            (id3v2->*set)(value);
    };
    switch (field) {
    case Field::Title: standard(&TagLib::Tag::setTitle); return;
    case Field::Artist: standard(&TagLib::Tag::setArtist); return;
    case Field::Album: standard(&TagLib::Tag::setAlbum); return;
    case Field::Comment: standard(&TagLib::Tag::setComment); return;
    case Field::Genre: standard(&TagLib::Tag::setGenre); return;
    default: break;
    }
    if (info)
        for (const char* chunk : infoChunksOf(field)) {
            info->removeField(chunk);
            if (!value.isEmpty())
                info->setFieldText(chunk, value);
        }
    id3tag::setFrameText(id3v2, id3tag::frameOf(field), value);
}

TagLib::PropertyMap CRIFFTag::getProperties() {
    open();
    TagLib::PropertyMap map;
    if (info)
        map = info->properties();
    if (id3v2)
        map = id3tag::id3Properties(id3v2);
    return map;
}

void CRIFFTag::copyFrom(const zimra::P<IFileTag>& other) {
    if (!other)
        return;
    const TagLib::PropertyMap properties = other->getProperties();
    open();
    if (info)
        info->setProperties(properties);
    if (id3v2) {
        id3tag::copyIntoId3(id3v2, properties);
        copyCoverArts(zimra::cast<ICoverArtFileTag>(other.get()), this);
    }
}

}  // namespace filetag::rifftag
