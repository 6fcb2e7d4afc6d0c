// The XML playlists: the shared loading, WPL, XSPF and the iTunes exports (property list and text).
#include "playlist/CPlaylistXmlBase.h"

#include <tinyxml.h>

#include "PlaylistFiles.h"
#include "playlist/PlaylistItems.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IString.h"

namespace playlist {

namespace {

// TinyXML descends recursively: a hostile file of deeply nested elements must not exhaust the stack.
constexpr int kDeepestNesting = 512;

bool nestsTooDeep(const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<') {
            const char next = text[i + 1];
            if (next == '/')
                --depth;
            else if (next != '!' && next != '?' && ++depth > kDeepestNesting)
                return true;
        } else if (text[i] == '/' && text[i + 1] == '>') {
            --depth;
        }
    }
    return false;
}

[[noreturn]] void fail(const char* message) {
    throw zimra::CException(zimra::String(message), zimra::String(""));
}

std::string textOf(const TiXmlElement* element) {
    const char* value = element ? element->GetText() : nullptr;
    return value ? value : "";
}

std::string attributeOf(const TiXmlElement& element, const char* name, bool& present) {
    const char* value = element.Attribute(name);
    present = value != nullptr;
    return value ? value : "";
}

// XML 1.0 has no place for control characters other than tab and line breaks.
std::string xmlText(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f)
            c = ' ';
    }
    return text;
}

// Durations in milliseconds as whole numbers, whatever their size.
std::string millisecondsOf(double seconds) {
    return files::wholeText(files::roundWhole(seconds * 1000.0));
}

double secondsFromMilliseconds(const std::string& text) {
    const double value = files::parseNumber(text, -1.0);
    return value >= 0 ? value / 1000.0 : value;
}

zimra::P<zimra::IURI> resolved(zimra::P<zimra::IURI> location, const zimra::IURI* folder) {
    if (location && location->isRelative() && folder && !folder->isEmpty() && !folder->isRelative())
        location->resolve(*folder);
    return location;
}

std::string printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    node.Accept(&printer);
    return printer.Str();
}

std::string playlistName(const zimra::IURI& target) {
    return files::fallbackTitle(target);
}

const IPlaylistItem* itemAt(const zimra::CArray& items, int32_t i) {
    return zimra::cast<IPlaylistItem>(items.getConst(i));
}

TiXmlElement* addText(TiXmlElement& parent, const char* name, const std::string& value) {
    auto* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(xmlText(value)));
    parent.LinkEndChild(element);
    return element;
}

}  // namespace

void CPlaylistXmlBase::load(const zimra::IURI& uri) {
    std::string bytes;
    try {
        bytes = files::readBytes(uri);
    } catch (const zimra::CException&) {
        bytes.clear();
    }
    TiXmlDocument document;
    // TinyXML steps over a UTF-8 lead byte's whole sequence before it looks again: a lead byte at the end
    // would carry it past the text's end, so zero bytes follow the text to stop it there.
    const std::size_t length = bytes.size();
    bytes.append(8, '\0');
    const bool loaded = length > 0 && !nestsTooDeep(bytes) &&
                        (document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UNKNOWN), !document.Error()) &&
                        document.RootElement();
    if (!loaded)
        throw zimra::CException(zimra::String("Error loading playlist: ") + uri.toString(), zimra::String(""));
    parse(*document.RootElement(), uri);
}

// WPL

CWplPlaylist::CWplPlaylist(const zimra::IURI& uri) : CPlaylistXmlBase(0) {
    load(uri);
}

void CWplPlaylist::parse(const TiXmlElement& root, const zimra::IURI& uri) {
    zimra::P<zimra::IURI> folder = uri.getParentURI();
    const TiXmlElement* body = root.FirstChildElement("body");
    if (!body)
        fail("No Body Tag found");
    const TiXmlElement* seq = body->FirstChildElement("seq");
    if (!seq)
        fail("No Seq Element found");
    for (const TiXmlElement* media = seq->FirstChildElement(); media; media = media->NextSiblingElement()) {
        bool present = false;
        const std::string src = attributeOf(*media, "src", present);
        if (src.empty())
            continue;  // names no file
        zimra::P<zimra::IURI> location =
            resolved(zimra::get<zimra::IPathes>()->pathToURI(files::text(src)), folder.get());
        const std::string title = attributeOf(*media, "trackTitle", present);
        const std::string duration = attributeOf(*media, "duration", present);
        append(createItem(*location, files::text(title), present ? secondsFromMilliseconds(duration) : -1.0));
    }
}

bool CWplPlaylist::save(const IPlaylist* list, const zimra::IURI& target) {
    if (!list)
        return false;
    zimra::P<zimra::CArray> items = list->getItems();
    auto seq = std::make_unique<TiXmlElement>("seq");
    int written = 0;
    for (int32_t i = 0; i < items->getCount(); ++i) {
        const IPlaylistItem* item = itemAt(*items, i);
        if (!item || isUnwritableLocation(item->getLocation().get()))
            continue;
        const std::string entry = files::utf8(textFromLocation(item->getLocation().get()));
        if (entry.empty())
            continue;
        auto* media = new TiXmlElement("media");
        media->SetAttribute("src", xmlText(entry));
        const std::string title = files::utf8(item->getTitle());
        if (!title.empty())
            media->SetAttribute("trackTitle", xmlText(title));
        if (item->getDuration() > 0)
            media->SetAttribute("duration", millisecondsOf(item->getDuration()));
        seq->LinkEndChild(media);
        ++written;
    }
    if (written == 0)
        return false;
    TiXmlElement smil("smil");
    auto* head = new TiXmlElement("head");
    auto* meta = new TiXmlElement("meta");
    meta->SetAttribute("name", "ItemCount");
    meta->SetAttribute("content", std::to_string(written));
    head->LinkEndChild(meta);
    const std::string name = playlistName(target);
    if (!name.empty())
        addText(*head, "title", name);
    smil.LinkEndChild(head);
    auto* body = new TiXmlElement("body");
    body->LinkEndChild(seq.release());
    smil.LinkEndChild(body);
    files::replaceFile(target, "<?wpl version=\"1.0\"?>\n" + printed(smil));
    return true;
}

// XSPF

CXspfPlaylist::CXspfPlaylist(const zimra::IURI& uri) : CPlaylistXmlBase(3) {
    load(uri);
}

void CXspfPlaylist::parse(const TiXmlElement& root, const zimra::IURI& uri) {
    try {
        zimra::P<zimra::IURI> folder = uri.getParentURI();
        const TiXmlElement* trackList = root.FirstChildElement("trackList");
        if (!trackList)
            fail("No Tracklist Tag found");
        for (const TiXmlElement* track = trackList->FirstChildElement("track"); track;
             track = track->NextSiblingElement()) {
            const std::string locationText = textOf(track->FirstChildElement("location"));
            if (locationText.empty())
                continue;  // a track without a location names nothing to play
            zimra::P<zimra::IURI> location =
                resolved(zimra::create<zimra::CURI>(files::text(locationText)), folder.get());
            const TiXmlElement* duration = track->FirstChildElement("duration");
            zimra::P<IPlaylistItem> item =
                createItem(*location, files::text(textOf(track->FirstChildElement("title"))),
                           duration ? secondsFromMilliseconds(textOf(duration)) : -1.0);
            item->setAlbum(files::text(textOf(track->FirstChildElement("album"))));
            item->setArtist(files::text(textOf(track->FirstChildElement("creator"))));
            append(item);
        }
    } catch (const zimra::CException&) {
        fail("Error loading playlist");
    }
}

bool CXspfPlaylist::save(const IPlaylist* list, const zimra::IURI& target) {
    if (!list)
        return false;
    zimra::P<zimra::CArray> items = list->getItems();
    auto trackList = std::make_unique<TiXmlElement>("trackList");
    for (int32_t i = 0; i < items->getCount(); ++i) {
        const IPlaylistItem* item = itemAt(*items, i);
        if (!item)
            continue;
        zimra::P<zimra::IURI> location = item->getLocation();
        if (isUnwritableLocation(location.get()) || !location->isScheme(zimra::String("file")))
            continue;
        auto* track = new TiXmlElement("track");
        addText(*track, "location", files::utf8(location->toEncodedString()));
        const std::pair<const char*, zimra::String> texts[] = {
            {"title", item->getTitle()}, {"creator", item->getArtist()}, {"album", item->getAlbum()}};
        for (const auto& [name, value] : texts)
            if (!value->isEmpty())
                addText(*track, name, files::utf8(value));
        if (item->getDuration() > 0)
            addText(*track, "duration", millisecondsOf(item->getDuration()));
        trackList->LinkEndChild(track);
    }
    if (!trackList->FirstChild())
        return false;
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("playlist");
    root->SetAttribute("xmlns", "http://xspf.org/ns/0/");
    root->SetAttribute("version", "1");
    const std::string name = playlistName(target);
    if (!name.empty())
        addText(*root, "title", name);
    root->LinkEndChild(trackList.release());
    document.LinkEndChild(root);
    files::replaceFile(target, printed(document));
    return true;
}

// iTunes

namespace {

const TiXmlElement* valueForKey(const TiXmlElement* dict, const std::string& name) {
    if (!dict)
        return nullptr;
    for (const TiXmlElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        const std::string tag = key->ValueStr();
        if (tag.size() == 3 && (tag[0] | 0x20) == 'k' && (tag[1] | 0x20) == 'e' && (tag[2] | 0x20) == 'y' &&
            textOf(key) == name)
            return key->NextSiblingElement();
    }
    return nullptr;
}

void addKey(TiXmlElement& dict, const char* key, const char* type, const std::string& value) {
    addText(dict, "key", key);
    if (value.empty())
        dict.LinkEndChild(new TiXmlElement(type));
    else
        addText(dict, type, value);
}

constexpr const char* kTextColumns =
    "Name\tArtist\tComposer\tAlbum\tGrouping\tGenre\tSize\tTime\tDisc Number\tDisc Count\tTrack Number\t"
    "Track Count\tYear\tDate Modified\tDate Added\tBit Rate\tSample Rate\tVolume Adjustment\tKind\tEqualizer\t"
    "Comments\tPlays\tLast Played\tSkips\tLast Skipped\tMy Rating\tLocation";

std::string trimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

CITunesPlaylist::CITunesPlaylist(const zimra::IURI& uri) : CPlaylistXmlBase(3) {
    load(uri);
}

void CITunesPlaylist::load(const zimra::IURI& uri) {
    const std::string extension = files::utf8(uri.getRawExtension());
    if (extension == ".xml")
        CPlaylistXmlBase::load(uri);
    else if (extension == ".txt")
        loadText(uri);
    else
        fail("Format not supported");
}

void CITunesPlaylist::parse(const TiXmlElement& root, const zimra::IURI&) {
    const TiXmlElement* top = root.FirstChildElement("dict");
    if (!top)
        fail("No Body Tag found");
    const TiXmlElement* tracks = valueForKey(top, "Tracks");
    if (!tracks)
        fail("No Tracks found");
    const TiXmlElement* playlists = valueForKey(top, "Playlists");
    if (!playlists)
        fail("No Playlists found");
    const TiXmlElement* items = valueForKey(playlists->FirstChildElement("dict"), "Playlist Items");
    if (!items)
        return;
    for (const TiXmlElement* entry = items->FirstChildElement("dict"); entry; entry = entry->NextSiblingElement()) {
        const std::string id = textOf(valueForKey(entry, "Track ID"));
        if (id.empty())
            continue;
        const TiXmlElement* track = valueForKey(tracks, id);
        const TiXmlElement* location = valueForKey(track, "Location");
        const TiXmlElement* name = valueForKey(track, "Name");
        if (!location || !name)
            continue;
        std::string locationText = textOf(location);
        if (files::startsWith(locationText, "file://localhost//"))
            locationText.replace(0, 18, "file://");
        else if (files::startsWith(locationText, "file://localhost/") && locationText.size() > 18 &&
                 locationText[18] == ':')
            locationText.replace(0, 17, "file:///");
        if (locationText.empty())
            continue;
        const TiXmlElement* totalTime = valueForKey(track, "Total Time");
        zimra::P<IPlaylistItem> item = createItem(*zimra::create<zimra::CURI>(files::text(locationText)),
                                                  files::text(textOf(name)),
                                                  totalTime ? secondsFromMilliseconds(textOf(totalTime)) : -1.0);
        if (const TiXmlElement* album = valueForKey(track, "Album"))
            item->setAlbum(files::text(textOf(album)));
        if (const TiXmlElement* artist = valueForKey(track, "Artist"))
            item->setArtist(files::text(textOf(artist)));
        append(item);
    }
}

void CITunesPlaylist::loadText(const zimra::IURI& uri) {
    const std::vector<std::string> lines = files::splitLines(files::decodeText(files::readBytes(uri), false));
    zimra::P<zimra::IURI> folder = uri.getParentURI();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        std::vector<std::string_view> fields;
        std::string_view rest = lines[i];
        for (;;) {
            const std::size_t tab = rest.find('\t');
            fields.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            rest.remove_prefix(tab + 1);
        }
        auto field = [&](std::size_t column) { return column < fields.size() ? fields[column] : std::string_view(); };
        const std::string locationText = trimmedBlanks(field(26));
        if (locationText.empty())
            continue;
        zimra::P<zimra::IURI> location =
            resolved(zimra::get<zimra::IPathes>()->pathToURI(files::text(locationText)), folder.get());
        zimra::P<IPlaylistItem> item =
            createItem(*location, files::text(field(0)), files::parseNumber(field(7), -1.0));
        item->setArtist(files::text(field(1)));
        item->setAlbum(files::text(field(3)));
        append(item);
    }
}

bool CITunesPlaylist::save(const IPlaylist* list, const zimra::IURI& target) {
    const std::string extension = files::utf8(target.getRawExtension());
    if (extension != ".xml" && extension != ".txt")
        fail("Format not supported");
    if (!list || target.isEmpty() || target.isFolderPath())
        return false;
    zimra::P<zimra::CArray> items = list->getItems();
    const bool text = extension == ".txt";
    std::string rows;
    auto tracks = std::make_unique<TiXmlElement>("dict");
    auto playlistItems = std::make_unique<TiXmlElement>("array");
    int written = 0;
    for (int32_t i = 0; i < items->getCount(); ++i) {
        const IPlaylistItem* item = itemAt(*items, i);
        if (!item)
            continue;
        zimra::P<zimra::IURI> location = item->getLocation();
        if (isUnwritableLocation(location.get()) || !location->isScheme(zimra::String("file")))
            continue;
        const std::string id = std::to_string(i + 1);
        const double duration = item->getDuration();
        if (text) {
            const std::string path = files::utf8(textFromLocation(location.get()));
            // A tab or line break in the path would move it out of its column.
            if (path.empty() || path.find_first_of("\t\r\n") != std::string::npos)
                continue;
            rows += files::oneLine(files::utf8(item->getTitle())) + "\t" + files::oneLine(files::utf8(item->getArtist())) +
                    "\t\t" + files::oneLine(files::utf8(item->getAlbum())) + "\t\t\t\t" +
                    (duration > 0 ? files::wholeText(files::roundWhole(duration)) : std::string()) + "\t\t\t" + id +
                    std::string(16, '\t') + path + "\r\n";
        } else {
            std::string url = files::utf8(location->toEncodedString());
            if (url.empty())
                continue;
            if (files::startsWith(url, "file:///"))
                url.replace(0, 8, "file://localhost/");
            addText(*tracks, "key", id);
            auto* track = new TiXmlElement("dict");
            addKey(*track, "Track ID", "integer", id);
            const std::pair<const char*, zimra::String> texts[] = {
                {"Name", item->getTitle()}, {"Artist", item->getArtist()}, {"Album", item->getAlbum()}};
            for (const auto& [key, value] : texts)
                if (!value->isEmpty())
                    addKey(*track, key, "string", files::utf8(value));
            if (duration > 0)
                addKey(*track, "Total Time", "integer", millisecondsOf(duration));
            addKey(*track, "Location", "string", url);
            tracks->LinkEndChild(track);
            auto* reference = new TiXmlElement("dict");
            addKey(*reference, "Track ID", "integer", id);
            playlistItems->LinkEndChild(reference);
        }
        ++written;
    }
    if (written == 0)
        return false;
    if (text) {
        files::replaceFile(target, std::string(kTextColumns) + "\r\n" + rows);
        return true;
    }
    TiXmlElement root("plist");
    root.SetAttribute("version", "1.0");
    auto* top = new TiXmlElement("dict");
    addKey(*top, "Major Version", "integer", "1");
    addKey(*top, "Minor Version", "integer", "1");
    addText(*top, "key", "Tracks");
    top->LinkEndChild(tracks.release());
    addText(*top, "key", "Playlists");
    auto* playlists = new TiXmlElement("array");
    auto* playlist = new TiXmlElement("dict");
    std::string name = playlistName(target);
    addKey(*playlist, "Name", "string", name.empty() ? "Playlist" : name);
    addKey(*playlist, "All Items", "true", "");
    addText(*playlist, "key", "Playlist Items");
    playlist->LinkEndChild(playlistItems.release());
    playlists->LinkEndChild(playlist);
    top->LinkEndChild(playlists);
    root.LinkEndChild(top);
    files::replaceFile(target, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n" +
                                   printed(root));
    return true;
}

}  // namespace playlist
