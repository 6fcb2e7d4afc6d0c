// One answer of the CD-information lookup: album, artist, tracks and what the source said about them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "cdinfo/CAudioCDValueList.h"
#include "cdinfo/CDiscInfo.h"
#include "cdinfo/IDiscInfoHandler.h"
#include "zimra/CArray.h"
#include "zimra/CObject.h"

class TiXmlElement;

namespace regex::pcre {
class CRegEx;
}

namespace cdinfo {

class CAudioTrackInfo : public zimra::CObject {
public:
    zimra::String title = zimra::String("");
    zimra::String year = zimra::String("");
    zimra::String artist = zimra::String("");
    zimra::String genre = zimra::String("");
};

// A row of the release-country table: its number, code and the numbers of related rows.
struct SCountry {
    int32_t number;
    const char* code;
    std::vector<int32_t> related;
};
const std::vector<SCountry>& countryTable();

struct SCountryEntry {
    int32_t number = 0;
    zimra::String code;
    // The row's own number, its related rows, then "US" and "XW" unless already there.
    std::vector<int32_t> numbers;
};

struct SRelease {
    // The first row with the code (same case), else "XW".
    SRelease(const zimra::String& countryCode, const zimra::String& releaseDate);
    SRelease(const SRelease& other);
    SRelease& operator=(const SRelease& other);

    SCountryEntry country;
    zimra::String date;
};

// The 147 genre names the rip pages offer: an empty one, then the ID3v1 list and its Winamp extensions.
zimra::P<zimra::CArray> getGenreNames();

class CAudioCDInfo : public zimra::CObject {
public:
    enum Source : uint8_t { kUnknown = 0, kFreedb = 1, kDiscogs = 2, kCustom = 3, kMusicbrainz = 4 };

    CAudioCDInfo();
    ~CAudioCDInfo() override;

    // Fills the answer from a "disc" or "metadata" element; true when it names album, artist and tracks.
    bool readFromXml(const TiXmlElement* element, const CDiscInfo& toc, IDiscInfoHandler* handler);
    // Stores the title with a disc marker such as "(Disc 2)" taken out into the disc number.
    void setAlbumTitle(const zimra::String& title);
    // Separator counts of "artist - title" track names: " / ", " - ", " | ", " \ ".
    using SeparatorCounts = std::map<std::string, int>;
    bool addAnswerTrack(const zimra::String& name, const zimra::String& artist, SeparatorCounts& counts);
    void setGenre(const zimra::String& text, bool given);

    zimra::String album = zimra::String("");
    zimra::String year = zimra::String("");
    zimra::String artist = zimra::String("");
    CAudioCDValueList ids;
    zimra::String genre = zimra::String("");
    bool genreGiven = false;
    uint8_t relevance = 100;
    int32_t discNumber = 0;
    int32_t discCount = 0;
    CAudioCDBarcodeList barcodes;
    CAudioCDValueList labels;
    CAudioCDCatalogueNumberList catalogueNumbers;
    uint8_t source = kUnknown;
    std::vector<SRelease> releases;
    std::vector<zimra::P<CAudioTrackInfo>> tracks;

private:
    std::unique_ptr<regex::pcre::CRegEx> discPattern;
};

// Answer texts without placeholders such as "no label" or "[none]", and without " \/" at their ends.
zimra::String cleanAnswerText(const zimra::String& text);
bool removePlaceholderWords(std::string& text, bool atStartOnly, const std::vector<std::string>& words);

}  // namespace cdinfo
