// The tag map that ripping, conversion and the encoders pass a track's tags in: plain texts by key, with
// cover pictures as Base64 under names made from their cover-art type.
#pragma once

#include <map>
#include <string>

#include "filetag/IFileTag.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace klndsk {

// Keys in case-sensitive order: "title", "artist", "performer", "albumtitle", "albumartist",
// "tracknumber", "date", "genre", "description", and per picture kind NAME, NAME + "_MIMETYPE" and
// NAME + "_DATA" with NAME from CoverArtTypeName.
using TagMap = std::map<std::u16string, std::u16string>;

// The tag's texts and pictures as a new map: each field the tag supports under its key ("artist" for the
// artist, never "performer"), each picture with bytes under its kind's name (a later picture of a kind
// replaces an earlier one). A null tag gives the empty map.
TagMap ReadTagMapFromFileTag(const zimra::P<filetag::IFileTag>& tag);
// Sets every field the tag supports from the map (missing or empty values clear the field; "performer"
// before "artist"; the year read from "date" or cleared) and adds the pictures of kinds 0 to 20 marked
// exactly "TRUE". Pictures are decoded before anything is set, so bad Base64 or a malformed MIME type
// throws the framework's error and leaves the tag as it was. Saving is the caller's.
void WriteTagMapToFileTag(const TagMap& tags, const zimra::P<filetag::IFileTag>& tag);

// The value under `key`; empty when the map has no such key.
zimra::String GetTagMapValue(const TagMap& tags, const std::u16string& key);
// "COVERARTTYPE_FRONTCOVER" for 0 up to "COVERARTTYPE_PUBLISHERLOGO" for 20 (7 to 20 in the order of
// ID3v2's picture types); "COVERARTTYPE_UNKNOWN" for any other code.
zimra::String CoverArtTypeName(int type);
// The code whose name is exactly `name`; 2 ("other") for any other text.
int CoverArtTypeFromName(const zimra::String& name);

}  // namespace klndsk
