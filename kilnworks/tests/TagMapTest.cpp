// Tag map look-ups and the cover-art type names in both directions.
#include <gtest/gtest.h>

#include "klndsk/TagMap.h"
#include "klndsk/TextConversion.h"

using namespace klndsk;

namespace {

std::string u8(const zimra::String& text) { return WideToUtf8(CStringFromString(text)); }

TEST(TagMap, ValuesAreFoundByTheirExactKeyAndMissingOnesAreEmpty) {
    const TagMap tags = {{u"title", u"Caf\u00e9 \u97f3\u697d"}, {u"artist", u""}, {u"Genre", u"Jazz"}};
    EXPECT_EQ(CStringFromString(GetTagMapValue(tags, u"title")), u"Caf\u00e9 \u97f3\u697d");
    EXPECT_EQ(u8(GetTagMapValue(tags, u"artist")), "");
    EXPECT_EQ(u8(GetTagMapValue(tags, u"genre")), "");  // keys are case-sensitive
    EXPECT_EQ(u8(GetTagMapValue(tags, u"performer")), "");
    EXPECT_EQ(u8(GetTagMapValue(TagMap{}, u"title")), "");
}

TEST(TagMap, CoverArtTypeNamesAndCodesGoBothWays) {
    const struct {
        int code;
        const char* name;
    } table[] = {
        {0, "COVERARTTYPE_FRONTCOVER"},         {1, "COVERARTTYPE_BACKCOVER"},
        {2, "COVERARTTYPE_OTHER"},              {3, "COVERARTTYPE_FILEICON"},
        {4, "COVERARTTYPE_OTHERFILEICON"},      {5, "COVERARTTYPE_LEAFLETPAGE"},
        {6, "COVERARTTYPE_MEDIA"},              {7, "COVERARTTYPE_LEADARTIST"},
        {8, "COVERARTTYPE_ARTIST"},             {9, "COVERARTTYPE_CONDUCTOR"},
        {10, "COVERARTTYPE_BAND"},              {11, "COVERARTTYPE_COMPOSER"},
        {12, "COVERARTTYPE_LYRICIST"},          {13, "COVERARTTYPE_RECORDINGLOCATION"},
        {14, "COVERARTTYPE_DURINGRECORDING"},   {15, "COVERARTTYPE_DURINGPERFORMANCE"},
        {16, "COVERARTTYPE_MOVIESCREENCAPTURE"}, {17, "COVERARTTYPE_COLOUREDFISH"},
        {18, "COVERARTTYPE_ILLUSTRATION"},      {19, "COVERARTTYPE_BANDLOGO"},
        {20, "COVERARTTYPE_PUBLISHERLOGO"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(u8(CoverArtTypeName(row.code)), row.name) << row.code;
        EXPECT_EQ(CoverArtTypeFromName(CoverArtTypeName(row.code)), row.code) << row.name;
    }
    for (int code : {-1, 21, 1000})
        EXPECT_EQ(u8(CoverArtTypeName(code)), "COVERARTTYPE_UNKNOWN") << code;
    // Anything but an exact name is "other": the unknown name, other case, a suffix, nothing at all.
    for (const char* text : {"COVERARTTYPE_UNKNOWN", "coverarttype_frontcover", "COVERARTTYPE_FRONTCOVER_DATA",
                             "COVERARTTYPE_FRONTCOVER ", ""})
        EXPECT_EQ(CoverArtTypeFromName(zimra::String(text)), 2) << text;
}

}  // namespace
