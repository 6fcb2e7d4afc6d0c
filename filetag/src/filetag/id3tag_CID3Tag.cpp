// MP3 tags over TagLib's MPEG file, and the ID3v2 frame and picture functions the WAV tag shares.
#include "filetag/id3tag/CID3Tag.h"

#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <cstring>

#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IString.h"

namespace filetag::id3tag {

const KeyTable& id3KeyTable() {
    static const KeyTable table = {{"TCMP", "COMPILATION"}, {"WCOM", "COMMERCIALINFOWEBPAGE"}};
    return table;
}

const char* frameOf(Field field) {
    switch (field) {
    case Field::AlbumArtist: return "TPE2";
    case Field::Track: return "TRCK";
    case Field::Year: return "TDRC";
    case Field::Disc: return "TPOS";
    case Field::Compilation: return "TCMP";
    case Field::Composer: return "TCOM";
    case Field::Conductor: return "TPE3";
    case Field::OriginalArtist: return "TOPE";
    case Field::OriginalAlbum: return "TOAL";
    case Field::OriginalYear: return "TDOR";
    case Field::OriginalLyricist: return "TOLY";
    case Field::Lyricist: return "TEXT";
    case Field::Lyrics: return "LYRICS";
    default: return nullptr;
    }
}

TagLib::String getFrameText(const TagLib::ID3v2::Tag* tag, const std::string& id, const TagLib::String& fallback) {
    if (!tag)
        return fallback;
    const std::string frameId = id == "LYRICS" ? "USLT" : id;
    const TagLib::ID3v2::FrameList& frames = tag->frameListMap()[TagLib::ByteVector(frameId.c_str())];
    return frames.isEmpty() ? fallback : frames.front()->toString();
}

void setFrameText(TagLib::ID3v2::Tag* tag, const std::string& id, const TagLib::String& text) {
    if (!tag || id.empty())
        return;
    tag->removeFrames(TagLib::ByteVector(id == "LYRICS" ? "USLT" : id.c_str()));
    if (text.isEmpty())
        return;
    if (id.size() == 4 && id[0] == 'T') {
        auto* frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id.c_str()), TagLib::String::UTF8);
        frame->setText(text);
        tag->addFrame(frame);
        return;
    }
    if (TagLib::ID3v2::Frame* frame =
            TagLib::ID3v2::Frame::createTextualFrame(TagLib::String(id, TagLib::String::UTF8), TagLib::StringList(text)))
        tag->addFrame(frame);
}

std::string frameIdForKey(const std::string& key) {
    if (key == "LYRICS")
        return "USLT";
    if (key == "URL")
        return "WXXX";
    // TagLib knows which frame holds a key: it makes that frame for it.
    std::unique_ptr<TagLib::ID3v2::Frame> made(TagLib::ID3v2::Frame::createTextualFrame(
        TagLib::String(key, TagLib::String::UTF8), TagLib::StringList(TagLib::String("x"))));
    if (made && made->frameID() != "TXXX")
        return std::string(made->frameID().data(), made->frameID().size());
    for (const auto& [frame, property] : id3KeyTable())
        if (property == key)
            return frame;
    return {};
}

// Pictures

namespace {

std::vector<TagLib::ID3v2::Frame*> pictureFrames(const TagLib::ID3v2::Tag* tag) {
    std::vector<TagLib::ID3v2::Frame*> frames;
    if (tag)
        for (TagLib::ID3v2::Frame* frame : tag->frameListMap()["APIC"])
            frames.push_back(frame);
    return frames;
}

}  // namespace

int pictureCount(const TagLib::ID3v2::Tag* tag) {
    return static_cast<int>(pictureFrames(tag).size());
}

zimra::P<ICoverArt> pictureAt(TagLib::ID3v2::Tag* tag, int index, const zimra::P<zimra::IMemoryManager>& manager) {
    const std::vector<TagLib::ID3v2::Frame*> frames = pictureFrames(tag);
    if (index < 0 || index >= static_cast<int>(frames.size()))
        return nullptr;
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frames[static_cast<std::size_t>(index)]);
    if (!picture)
        return nullptr;
    return zimra::create<CCoverArt>(picture, manager);
}

void addPicture(TagLib::ID3v2::Tag* tag, const zimra::IMemoryBlock* data, const zimra::CMimeType& type,
                CoverArtType kind) {
    if (!tag || !data)
        return;
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame();
    frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                         static_cast<unsigned int>(data->getSize())));
    frame->setMimeType(toTagString(type.toString()));
    frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(toLibraryPictureType(kind)));
    frame->setDescription(TagLib::String());
    tag->addFrame(frame);
}

void removePicture(TagLib::ID3v2::Tag* tag, int index) {
    const std::vector<TagLib::ID3v2::Frame*> frames = pictureFrames(tag);
    if (index >= 0 && index < static_cast<int>(frames.size()))
        tag->removeFrame(frames[static_cast<std::size_t>(index)], true);
}

void removePictures(TagLib::ID3v2::Tag* tag) {
    if (tag)
        tag->removeFrames("APIC");
}

CCoverArt::CCoverArt(TagLib::ID3v2::AttachedPictureFrame* pictureFrame, const zimra::P<zimra::IMemoryManager>& manager)
    : frame(pictureFrame), memoryManager(manager) {
    const zimra::String stored = fromTagString(frame->mimeType());
    if (isValidMimeType(stored))
        return;
    mimeReplaced = true;
    const TagLib::ByteVector bytes = frame->picture();
    frame->setMimeType(toTagString(
        repairedMimeType(stored, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())));
}

zimra::P<zimra::CMimeType> CCoverArt::getMimeType() const {
    return zimra::create<zimra::CMimeType>(fromTagString(frame->mimeType()));
}

void CCoverArt::setMimeType(const zimra::CMimeType& type) {
    frame->setMimeType(toTagString(type.toString()));
}

CoverArtType CCoverArt::getType() const {
    return fromLibraryPictureType(static_cast<int>(frame->type()));
}

void CCoverArt::setType(CoverArtType type) {
    frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(toLibraryPictureType(type)));
}

zimra::P<zimra::IMemoryBlock> CCoverArt::getData() {
    const TagLib::ByteVector bytes = frame->picture();
    if (bytes.isEmpty())
        return nullptr;
    const std::string subtype = lowerAscii(frame->mimeType().to8Bit(true));
    const bool jpeg = subtype.size() >= 3 && (subtype.ends_with("jpeg") || subtype.ends_with("jpg"));
    getMimeType();  // an unparseable type is an error here too
    if (jpeg && bytes.size() >= 5 && static_cast<unsigned char>(bytes[0]) == 0x10 &&
        std::memcmp(bytes.data() + 1, "JFIF", 4) == 0) {
        // The picture lost its first five bytes: they are always the same.
        zimra::P<zimra::IMemoryBlock> block = createMemoryBlock(static_cast<int32_t>(bytes.size() + 5), memoryManager);
        const unsigned char start[5] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
        std::memcpy(block->getData(), start, 5);
        std::memcpy(block->getData() + 5, bytes.data(), bytes.size());
        dataRepaired = true;
        return block;
    }
    return copyToMemoryBlock(bytes.data(), static_cast<int32_t>(bytes.size()), memoryManager);
}

void CCoverArt::setData(const zimra::P<zimra::IMemoryBlock>& data) {
    frame->setPicture(data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                                static_cast<unsigned int>(data->getSize()))
                           : TagLib::ByteVector());
    if (dataRepaired)
        frame->setDescription(TagLib::String());
}

// Properties shared with the WAV tag

TagLib::PropertyMap id3Properties(TagLib::ID3v2::Tag* tag) {
    TagLib::PropertyMap map = tag->properties();
    if (!map.unsupportedData().isEmpty())
        addMappedProperties(map, id3KeyTable(),
                            [tag](const std::string& name) { return getFrameText(tag, name, TagLib::String()); });
    return map;
}

void copyIntoId3(TagLib::ID3v2::Tag* tag, const TagLib::PropertyMap& properties) {
    const TagLib::PropertyMap left = tag->setProperties(properties);
    applyMappedProperties(left, id3KeyTable(),
                          [tag](const TagLib::String&, const std::string& name, const TagLib::StringList& values) {
                              TagLib::ID3v2::Frame* frame = nullptr;
                              if (name == "WCOM") {
                                  auto* link = new TagLib::ID3v2::UrlLinkFrame(TagLib::ByteVector("WCOM"));
                                  link->setUrl(values.isEmpty() ? TagLib::String() : values.front());
                                  frame = link;
                              } else {
                                  frame = TagLib::ID3v2::Frame::createTextualFrame(
                                      TagLib::String(name, TagLib::String::UTF8), values);
                              }
                              if (!frame)
                                  return;
                              tag->removeFrames(frame->frameID());
                              tag->addFrame(frame);
                          });
}

// The MP3 tag

std::unique_ptr<TagLib::File> CID3Tag::openFile(const std::string& fileName) {
    auto opened = std::make_unique<TagLib::MPEG::File>(fileName.c_str(), TagLib::ID3v2::FrameFactory::instance(),
                                                       false, TagLib::AudioProperties::Average);
    id3v2 = opened->ID3v2Tag(false);
    id3v1 = opened->ID3v1Tag(false);
    return opened;
}

bool CID3Tag::saveFile() {
    return mpeg().save(TagLib::MPEG::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3);
}

TagLib::ID3v2::Tag* CID3Tag::ensureId3v2() {
    if (!id3v2)
        id3v2 = mpeg().ID3v2Tag(true);
    return id3v2;
}

zimra::String CID3Tag::read(Field field) const {
    TagLib::Tag* combined = file->tag();
    switch (field) {
    case Field::Title: return fromTagString(combined->title());
    case Field::Artist: return fromTagString(combined->artist());
    case Field::Album: return fromTagString(combined->album());
    case Field::Genre: return fromTagString(combined->genre());
    case Field::Comment: return fromTagString(combined->comment());
    case Field::Track: {
        TagLib::String track;
        if (id3v1 && id3v1->track() != 0)
            track = TagLib::String::number(static_cast<int>(id3v1->track()));
        if (id3v2)
            track = getFrameText(id3v2, "TRCK", TagLib::String());
        return fromTagString(track);
    }
    default: return fromTagString(getFrameText(id3v2, frameOf(field), TagLib::String()));
    }
}

namespace {

// The number at the start of a text up to its first "/"; 0 when it is none.
unsigned int leadingNumber(const std::string& text, bool uptoSlash) {
    const std::string part = uptoSlash ? text.substr(0, text.find('/')) : text;
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<unsigned int>(std::stoul(part));
}

}  // namespace

void CID3Tag::write(Field field, const zimra::String& text) {
    const TagLib::String value = toTagString(text);
    TagLib::Tag* combined = file->tag();
    switch (field) {
    case Field::Title: combined->setTitle(value); return;
    case Field::Artist: combined->setArtist(value); return;
    case Field::Album: combined->setAlbum(value); return;
    case Field::Genre: combined->setGenre(value); return;
    case Field::Comment: combined->setComment(value); return;
    case Field::Track:
        if (id3v1)
            id3v1->setTrack(leadingNumber(value.to8Bit(true), true));
        break;
    case Field::Year:
        if (id3v1)
            id3v1->setYear(leadingNumber(value.to8Bit(true), false));
        break;
    default: break;
    }
    setFrameText(ensureId3v2(), frameOf(field), value);
}

TagLib::PropertyMap CID3Tag::getProperties() {
    open();
    TagLib::PropertyMap map;
    if (id3v1)
        map = id3v1->properties();
    if (id3v2)
        map = id3Properties(id3v2);
    return map;
}

void CID3Tag::copyFrom(const zimra::P<IFileTag>& other) {
    open();
    if (!file || !other)
        return;
    const TagLib::PropertyMap properties = other->getProperties();
    if (id3v1)
        id3v1->setProperties(properties);
    copyIntoId3(ensureId3v2(), properties);
    copyCoverArts(zimra::cast<ICoverArtFileTag>(other.get()), this);
}

}  // namespace filetag::id3tag
