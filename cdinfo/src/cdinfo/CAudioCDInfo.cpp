// One answer of the CD-information lookup, read from the service's XML and cleaned.
#include "cdinfo/CAudioCDInfo.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "CdinfoText.h"
#include "regex/pcre/CRegEx.h"
#include "zimra/Create.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace cdinfo {

using text::str;
using text::trim;
using text::utf8;

// Countries

namespace {

constexpr const char* kCountryCodes =
    "XW AF AX AL DZ AS AD AO AI AQ AG AR AM AW AU AT AZ BS BH BD BB BY BE BZ BJ BM BT BO BQ BA BW BV BR IO VG BN "
    "BG BF BI KH CM CA CV KY CF TD CL CN CX CC CO KM CG CK CR CI HR CU CW CY CZ XC CD DK DJ DM DO XG EC EG SV GQ ER "
    "EE SZ ET XE FK FO FM FJ FI FR GF PF TF GA GM GE DE GH GI GR GL GD GP GU GT GG GN GW GY HT HM HN HK HU IS IN ID "
    "IR IQ IE IM IL IT JM JP JP JE JO KZ KE KI XK KW KG LA LV LB LS LR LY LI LT LU MO MG MW MY MV ML MT MH MQ MR MU "
    "YT MX MD MC MN ME MS MA MZ MM NA NR NP NL AN NC NZ NI NE NG NU NF MP KP MK NO OM PK PW PS PA PG PY PE PH PN PL "
    "PT PR QA RE RO RU RW BL SH KN LC MF PM VC WS SM ST SA SN RS CS SC SL SG SX SK SI SB SO ZA GS KR SS SU ES LK SD "
    "SR SJ SE CH SY TW TJ TZ TH TL TG TK TO TT TN TR TM TC TV UG UA AE GB US UM UY VI UZ VU VA VE VN WF EH YE YU ZM "
    "ZW";

constexpr int32_t kUnitedStates = 243;

std::vector<SCountry> makeCountryTable() {
    static std::vector<std::string> codes;
    std::istringstream in(kCountryCodes);
    for (std::string code; in >> code;)
        codes.push_back(code);
    const std::map<std::string, std::vector<int32_t>> related = {
        {"AX", {222, 76}}, {"AT", {89, 76}}, {"BR", {183, 217}}, {"CA", {82, 243}},
        {"AM", {216, 188}}, {"YU", {76, 216}}, {"DE", {76}}};
    std::vector<SCountry> table;
    int32_t number = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Japan stands twice under one number.
        if (i > 0 && codes[i] == codes[i - 1])
            --number;
        auto found = related.find(codes[i]);
        const bool japanAgain = i > 0 && codes[i] == codes[i - 1];
        table.push_back({number++, codes[i].c_str(),
                         found != related.end() && !japanAgain ? found->second : std::vector<int32_t>{}});
    }
    return table;
}

SCountryEntry entryFor(const SCountry& row) {
    SCountryEntry entry;
    entry.number = row.number;
    entry.code = zimra::String(row.code);
    entry.numbers.push_back(row.number);
    entry.numbers.insert(entry.numbers.end(), row.related.begin(), row.related.end());
    if (std::find(entry.numbers.begin(), entry.numbers.end(), kUnitedStates) == entry.numbers.end())
        entry.numbers.push_back(kUnitedStates);
    entry.numbers.push_back(0);
    return entry;
}

}  // namespace

const std::vector<SCountry>& countryTable() {
    static const std::vector<SCountry> table = makeCountryTable();
    return table;
}

SRelease::SRelease(const zimra::String& countryCode, const zimra::String& releaseDate) : date(releaseDate) {
    const std::string code = utf8(countryCode);
    const SCountry* row = &countryTable().front();
    for (const SCountry& candidate : countryTable())
        if (code == candidate.code) {
            row = &candidate;
            break;
        }
    country = entryFor(*row);
}

SRelease::SRelease(const SRelease& other) {
    *this = other;
}

SRelease& SRelease::operator=(const SRelease& other) {
    const SCountry* row = &countryTable().front();
    for (const SCountry& candidate : countryTable())
        if (candidate.number == other.country.number) {
            row = &candidate;
            break;
        }
    country = entryFor(*row);
    date = other.date;
    return *this;
}

// Genres

zimra::P<zimra::CArray> getGenreNames() {
    static const char* const kNames[] = {
        "", "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
        "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative",
        "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
        "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
        "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
        "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
        "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
        "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
        "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock",
        "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde",
        "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
        "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony",
        "Booty Bass", "Primus", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
        "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "Acapella", "Euro-House",
        "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie", "BritPop", "Polsk Punk",
        "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
        "Christian Rock", "Merengue", "Salsa", "Trash Metal", "Anime", "Jpop", "Synthpop"};
    auto names = zimra::create<zimra::CArray>(10);
    for (const char* name : kNames)
        names->add(zimra::String(name).getPointer());
    return names;
}

// Placeholders

namespace {

const std::vector<std::string> kPlaceholders = {"none", "no data", "data", "no label"};
const std::vector<std::string> kSeparators = {" - ", " / ", " \\ ", " | "};
const char* const kFreedbCategories[] = {"blues", "classical", "country", "data", "folk", "jazz",
                                         "misc", "newage", "reggae", "rock", "soundtrack"};
constexpr const char* kDiscPattern = "\\s?[\\-\\/\\(\\[\\|,\\.]?\\s?(cd|Dis[ck])\\s*(\\d+)([\\s\\)\\]]?|[^a-z0-9])";

const char* attribute(const TiXmlElement& element, const char* name) {
    return element.Attribute(name);
}

}  // namespace

bool removePlaceholderWords(std::string& value, bool atStartOnly, const std::vector<std::string>& words) {
    if (value.empty())
        return false;
    std::vector<std::string> ordered = words;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    bool removed = false;
    for (const std::string& word : ordered) {
        const std::size_t p = text::findNoCase(value, word);
        if (p == std::string::npos || (atStartOnly && p >= 2))
            continue;
        value = text::trimLeft(value.substr(0, p), "([{'") + text::trimRight(value.substr(p + word.size()), ")]}'");
        removed = true;
        if (value.empty())
            return true;
    }
    if (removed)
        value = trim(value, " \\/");
    return removed;
}

zimra::String cleanAnswerText(const zimra::String& value) {
    std::string cleaned = utf8(value);
    if (removePlaceholderWords(cleaned, true, kPlaceholders))
        return str(cleaned);
    return str(trim(utf8(value), " \\/"));
}

// The answer

CAudioCDInfo::CAudioCDInfo() = default;
CAudioCDInfo::~CAudioCDInfo() = default;

void CAudioCDInfo::setGenre(const zimra::String& value, bool given) {
    genre = value;
    genreGiven = given;
}

void CAudioCDInfo::setAlbumTitle(const zimra::String& title) {
    album = title;
    if (title->isEmpty())
        return;
    if (!discPattern) {
        discPattern = std::make_unique<regex::pcre::CRegEx>();
        discPattern->compile(kDiscPattern, regex::pcre::CRegEx::kCaseless);
    }
    std::vector<regex::pcre::CMatch> groups;
    if (!discPattern->match(zimra::toWideStdString(utf8(title)), groups) || groups.size() < 3)
        return;
    const int64_t n = text::parseInteger(zimra::toUtf8StdString(groups[2].getText()), 0);
    if (n > 0 && n > discNumber && n <= INT32_MAX) {
        discNumber = static_cast<int32_t>(n);
        discCount = std::max(discCount, discNumber);
    }
    std::string marker = zimra::toUtf8StdString(groups[0].getText());
    if (marker.find('(') != std::string::npos) {
        if (marker.find(')') == std::string::npos)
            marker = marker.substr(marker.find('(') + 1);
    } else if (marker.find('[') != std::string::npos) {
        if (marker.find(']') == std::string::npos)
            marker = marker.substr(marker.find('[') + 1);
    } else if (marker.find_first_of(")]") != std::string::npos) {
        marker.pop_back();
    } else if (marker.size() >= 2 && marker.front() == ' ' && marker.back() == ' ') {
        marker.pop_back();
    }
    std::string rest = utf8(title);
    if (!marker.empty())
        for (std::size_t at = rest.find(marker); at != std::string::npos; at = rest.find(marker, at))
            rest.erase(at, marker.size());
    album = str(trim(rest, " -)]"));
}

bool CAudioCDInfo::addAnswerTrack(const zimra::String& name, const zimra::String& trackArtist,
                                  SeparatorCounts& counts) {
    const zimra::String title = cleanAnswerText(name);
    if (title->isEmpty())
        return false;
    auto track = zimra::create<CAudioTrackInfo>();
    track->title = title;
    if (!trackArtist->isEmpty()) {
        track->artist = trackArtist;
        counts.clear();
    } else if (source == kFreedb || source == kCustom) {
        const std::string titleText = utf8(title);
        for (auto& [separator, count] : counts)
            if (titleText.find(separator) != std::string::npos)
                ++count;
    } else {
        counts.clear();
    }
    track->year = str(trim(utf8(year)));
    track->genre = str(trim(utf8(genre)));
    tracks.push_back(track);
    return true;
}

bool CAudioCDInfo::readFromXml(const TiXmlElement* element, const CDiscInfo& toc, IDiscInfoHandler* handler) {
    if (!element)
        return false;
    const std::string name = element->ValueStr();
    if ((!text::equalsNoCase(name, "disc") && !text::equalsNoCase(name, "metadata")) || !attribute(*element, "album"))
        return false;
    const std::string albumText = trim(attribute(*element, "album"));
    int taken = 0;
    if (!albumText.empty()) {
        setAlbumTitle(str(albumText));
        if (const char* discName = attribute(*element, "discname")) {
            const std::string d = trim(discName);
            if (!d.empty())
                album = str(utf8(album) + (album->isEmpty() ? "" : " - ") + d);
        }
        if (const char* value = attribute(*element, "artist"))
            artist = str(trim(value));
        if (const char* value = attribute(*element, "year"))
            year = str(text::trimLeft(trim(value), "0"));
        if (const char* value = attribute(*element, "source")) {
            const std::string s = text::lowerAscii(trim(value));
            source = s == "musicbrainz" ? kMusicbrainz : s == "freedb" ? kFreedb : s == "discogs" ? kDiscogs
                     : s == "custom"    ? kCustom
                                        : kUnknown;
            if (source == kUnknown && handler)
                handler->reportMessage(str("Unknown AudioCDInfo source: " + s));
        }
        if (const char* value = attribute(*element, "discnumber")) {
            const int64_t n = text::parseInteger(value, 0);
            if (n > discNumber && n <= INT32_MAX) {
                discNumber = static_cast<int32_t>(n);
                discCount = std::max(discCount, discNumber);
            }
        }
        if (const char* value = attribute(*element, "disccount")) {
            const int64_t n = text::parseInteger(value, 0);
            if (n > discCount && n <= INT32_MAX)
                discCount = static_cast<int32_t>(n);
        }
        if (const char* value = attribute(*element, "barcode"))
            barcodes.add(str(value), false);
        std::string id;
        if (const char* value = attribute(*element, "id")) {
            id = trim(value);
            ids.append(str(id));
        }
        if (const char* value = attribute(*element, "genre")) {
            setGenre(str(trim(value)), true);
        } else if (source == kFreedb && id.find('/') != std::string::npos) {
            const std::string category = id.substr(0, id.find('/'));
            bool known = false;
            for (const char* freedb : kFreedbCategories)
                known = known || text::equalsNoCase(category, freedb);
            if (known) {
                std::string shown = category;
                shown[0] = static_cast<char>(shown[0] >= 'a' && shown[0] <= 'z' ? shown[0] - 'a' + 'A' : shown[0]);
                setGenre(str(shown), false);
            } else if (text::equalsNoCase(category, "OST")) {
                setGenre(zimra::String("Soundtrack"), false);
            }
        }
        relevance = 100;
        if (const char* value = attribute(*element, "relevance")) {
            // Out of range is as good as unknown: a relevance of 300 must not become 44.
            const int64_t r = text::parseInteger(trim(value), 100);
            relevance = static_cast<uint8_t>(r < 0 || r > 100 ? 100 : r);
        }
        for (const TiXmlElement* label = element->FirstChildElement("label"); label;
             label = label->NextSiblingElement("label")) {
            if (const char* value = attribute(*label, "name"))
                labels.add(cleanAnswerText(str(value)), false);
            if (const char* value = attribute(*label, "catno"))
                catalogueNumbers.add(cleanAnswerText(str(value)), false);
        }
        const TiXmlElement* release = element->FirstChildElement("release");
        if (!release)
            releases.emplace_back(zimra::String("XW"), year);
        for (; release; release = release->NextSiblingElement("release")) {
            const char* countryText = attribute(*release, "country");
            std::string country = countryText ? utf8(cleanAnswerText(str(countryText))) : std::string();
            const bool given = !country.empty();
            if (!given)
                country = "XW";
            zimra::String date = year;
            bool takenRelease = given;
            if (const char* value = attribute(*release, "date")) {
                const zimra::String cleaned = cleanAnswerText(str(value));
                if (!cleaned->isEmpty()) {
                    date = cleaned;
                    takenRelease = true;
                }
            }
            const bool known = std::any_of(releases.begin(), releases.end(), [&](const SRelease& r) {
                return text::equalsNoCase(utf8(r.country.code), country);
            });
            if (takenRelease && !known)
                releases.emplace_back(str(country), date);
        }
        SeparatorCounts counts;
        for (const std::string& separator : kSeparators)
            counts[separator] = 0;
        for (const TiXmlElement* track = element->FirstChildElement("track"); track;
             track = track->NextSiblingElement("track")) {
            const char* trackName = attribute(*track, "name");
            if (!trackName || !*trackName)
                continue;
            const char* trackArtist = attribute(*track, "artist");
            if (addAnswerTrack(str(trackName), str(trim(trackArtist ? trackArtist : "")), counts))
                ++taken;
        }
        if (taken > 0 && !counts.empty()) {
            const std::string* best = &kSeparators.front();
            for (const std::string& separator : kSeparators)
                if (counts[separator] > counts[*best])
                    best = &separator;
            if (counts[*best] >= taken / 2)
                for (const zimra::P<CAudioTrackInfo>& track : tracks) {
                    const std::string title = utf8(track->title);
                    const std::size_t at = title.find(*best);
                    if (at == std::string::npos)
                        continue;
                    track->artist = str(title.substr(0, at));
                    track->title = str(title.substr(at + best->size()));
                }
        }
    }
    const int n = taken + (toc.isHiddenTrackInPregap() && toc.hasAppendedHiddenDataTrack() ? 1 : 0);
    if (toc.isHiddenTrackInPregap() && n > 0 && toc.getTrackCount() > n) {
        auto hidden = zimra::create<CAudioTrackInfo>();
        hidden->title = zimra::String("Hidden Track");
        if (!year->isEmpty())
            hidden->year = year;
        if (!genre->isEmpty())
            hidden->genre = genre;
        tracks.insert(tracks.begin(), hidden);
    }
    return !album->isEmpty() && !artist->isEmpty() && !tracks.empty() && !tracks.front()->title->isEmpty();
}

}  // namespace cdinfo
