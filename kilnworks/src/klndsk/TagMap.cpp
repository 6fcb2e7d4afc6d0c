// The tag map: moving a track's tags between the map and a file's tag object, look-ups, cover-art names.
#include "klndsk/TagMap.h"

#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/Base64.h"
#include "zimra/CMimeType.h"
#include "zimra/CParseError.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace klndsk {

namespace tag_map {

constexpr std::array<const char16_t*, 21> kCoverArtTypeNames = {
    u"COVERARTTYPE_FRONTCOVER",         u"COVERARTTYPE_BACKCOVER",        u"COVERARTTYPE_OTHER",
    u"COVERARTTYPE_FILEICON",           u"COVERARTTYPE_OTHERFILEICON",    u"COVERARTTYPE_LEAFLETPAGE",
    u"COVERARTTYPE_MEDIA",              u"COVERARTTYPE_LEADARTIST",       u"COVERARTTYPE_ARTIST",
    u"COVERARTTYPE_CONDUCTOR",          u"COVERARTTYPE_BAND",             u"COVERARTTYPE_COMPOSER",
    u"COVERARTTYPE_LYRICIST",           u"COVERARTTYPE_RECORDINGLOCATION", u"COVERARTTYPE_DURINGRECORDING",
    u"COVERARTTYPE_DURINGPERFORMANCE",  u"COVERARTTYPE_MOVIESCREENCAPTURE", u"COVERARTTYPE_COLOUREDFISH",
    u"COVERARTTYPE_ILLUSTRATION",       u"COVERARTTYPE_BANDLOGO",         u"COVERARTTYPE_PUBLISHERLOGO",
};

constexpr int kOtherCoverArt = 2;

// The eight texts in the order of the tag's field bits.
constexpr std::array<const char16_t*, 8> kFieldKeys = {u"title",       u"artist", u"albumtitle", u"albumartist",
                                                       u"tracknumber", u"date",   u"genre",      u"description"};

zimra::P<zimra::IMemoryManager> applicationMemoryManager() {
    IKlnDskApp* app = getApp();
    return app ? app->getMemoryManager() : nullptr;
}

// The decimal number at the start of the text as a C run time reads it (blanks, a sign, digits), 0 when
// there is none; kept within int so that long digit runs cannot overflow.
long long leadingNumber(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    long long value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min<long long>(value * 10 + (text[at] - u'0'), INT_MAX);
    return negative ? -value : value;
}

std::u16string yearOfDate(const std::u16string& date) {
    if (date.size() <= 3)
        return {};
    const auto isYear = [](long long number) { return number >= 1900 && number <= 2100; };
    long long year = leadingNumber(date);
    if (!isYear(year))
        year = leadingNumber(std::u16string_view(date).substr(date.size() - 4));
    if (!isYear(year))
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%04d", static_cast<int>(year));
    return Utf8ToWide(text);
}

struct DecodedPicture {
    zimra::P<zimra::IMemoryBlock> data;
    zimra::P<zimra::CMimeType> type;
    int code;
};

}  // namespace tag_map

TagMap ReadTagMapFromFileTag(const zimra::P<filetag::IFileTag>& tag) {
    TagMap tags;
    if (!tag)
        return tags;
    const int fields = tag->getSupportedFields();
    const std::array<zimra::String (filetag::IFileTag::*)() const, 8> getters = {
        &filetag::IFileTag::getTitle,       &filetag::IFileTag::getArtist, &filetag::IFileTag::getAlbum,
        &filetag::IFileTag::getAlbumArtist, &filetag::IFileTag::getTrack,  &filetag::IFileTag::getYear,
        &filetag::IFileTag::getGenre,       &filetag::IFileTag::getComment};
    for (std::size_t bit = 0; bit < getters.size(); ++bit)
        if (fields & (1 << bit))
            tags[tag_map::kFieldKeys[bit]] = CStringFromString(((*tag).*getters[bit])());

    auto* pictures = zimra::cast<filetag::ICoverArtFileTag>(tag.get());
    if (!(fields & filetag::kCoverArt) || !pictures)
        return tags;
    pictures->setMemoryManager(tag_map::applicationMemoryManager());
    for (int index = 0; index < pictures->getCoverArtCount(); ++index) {
        zimra::P<filetag::ICoverArt> picture = pictures->getCoverArt(index);
        if (!picture)
            continue;
        zimra::P<zimra::IMemoryBlock> data = picture->getData();
        if (!data || data->getSize() <= 0)
            continue;
        const std::u16string name = CStringFromString(CoverArtTypeName(picture->getType()));
        const zimra::P<zimra::CMimeType> type = picture->getMimeType();
        tags[name] = u"TRUE";
        tags[name + u"_MIMETYPE"] = type ? CStringFromString(type->toString()) : std::u16string();
        tags[name + u"_DATA"] = CStringFromString(zimra::base64Encode(data->getData(), data->getSize()));
    }
    return tags;
}

void WriteTagMapToFileTag(const TagMap& tags, const zimra::P<filetag::IFileTag>& tag) {
    if (!tag)
        return;
    const auto value = [&tags](const char16_t* key) {
        const auto found = tags.find(key);
        return found == tags.end() ? std::u16string() : found->second;
    };
    const int fields = tag->getSupportedFields();
    auto* pictureTag = zimra::cast<filetag::ICoverArtFileTag>(tag.get());
    const bool withPictures = (fields & filetag::kCoverArt) && pictureTag;

    // Every picture is decoded before the tag changes, so that a damaged one leaves the tag as it was.
    const zimra::P<zimra::IMemoryManager> manager = tag_map::applicationMemoryManager();
    std::vector<tag_map::DecodedPicture> decoded;
    for (int code = 0; withPictures && code < static_cast<int>(tag_map::kCoverArtTypeNames.size()); ++code) {
        const std::u16string name = tag_map::kCoverArtTypeNames[static_cast<std::size_t>(code)];
        const std::u16string mimeType = value((name + u"_MIMETYPE").c_str());
        const std::u16string base64 = value((name + u"_DATA").c_str());
        if (value(name.c_str()) != u"TRUE" || mimeType.empty() || base64.empty())
            continue;
        const std::string text = WideToUtf8(base64);
        if (text.size() > static_cast<std::size_t>(INT32_MAX))
            throw zimra::CParseError(zimra::String("Error parsing Base64 data."));
        tag_map::DecodedPicture picture;
        picture.type = zimra::create<zimra::CMimeType>(StringFromCString(mimeType));
        picture.data = zimra::base64Decode(text.data(), static_cast<int32_t>(text.size()), manager.get());
        picture.code = CoverArtTypeFromName(StringFromCString(name));
        decoded.push_back(std::move(picture));
    }

    std::u16string artist = value(u"performer");
    if (artist.empty())
        artist = value(u"artist");
    const std::array<std::pair<void (filetag::IFileTag::*)(const zimra::String&), std::u16string>, 8> setters = {{
        {&filetag::IFileTag::setTitle, value(u"title")},
        {&filetag::IFileTag::setArtist, artist},
        {&filetag::IFileTag::setAlbum, value(u"albumtitle")},
        {&filetag::IFileTag::setAlbumArtist, value(u"albumartist")},
        {&filetag::IFileTag::setTrack, value(u"tracknumber")},
        {&filetag::IFileTag::setYear, tag_map::yearOfDate(value(u"date"))},
        {&filetag::IFileTag::setGenre, value(u"genre")},
        {&filetag::IFileTag::setComment, value(u"description")},
    }};
    for (std::size_t bit = 0; bit < setters.size(); ++bit)
        if (fields & (1 << bit))
            ((*tag).*setters[bit].first)(StringFromCString(setters[bit].second));

    if (!withPictures)
        return;
    pictureTag->setMemoryManager(manager);
    for (const tag_map::DecodedPicture& picture : decoded)
        pictureTag->addCoverArt(picture.data, *picture.type, picture.code);
}

zimra::String GetTagMapValue(const TagMap& tags, const std::u16string& key) {
    const auto found = tags.find(key);
    return StringFromCString(found == tags.end() ? std::u16string() : found->second);
}

zimra::String CoverArtTypeName(int type) {
    if (type < 0 || type >= static_cast<int>(tag_map::kCoverArtTypeNames.size()))
        return StringFromCString(u"COVERARTTYPE_UNKNOWN");
    return StringFromCString(tag_map::kCoverArtTypeNames[static_cast<std::size_t>(type)]);
}

int CoverArtTypeFromName(const zimra::String& name) {
    const std::u16string text = CStringFromString(name);
    for (std::size_t code = 0; code < tag_map::kCoverArtTypeNames.size(); ++code)
        if (text == tag_map::kCoverArtTypeNames[code])
            return static_cast<int>(code);
    return tag_map::kOtherCoverArt;
}

}  // namespace klndsk
