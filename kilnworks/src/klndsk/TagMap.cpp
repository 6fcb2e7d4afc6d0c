// Tag map look-ups and the cover-art type names.
#include "klndsk/TagMap.h"

#include "klndsk/TextConversion.h"

#include <array>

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

}  // namespace tag_map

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
