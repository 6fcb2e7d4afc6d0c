// Helpers of the playlist tests: URIs of test files, texts as UTF-8, entries made in a few words.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "playlist/CPlaylistFactory.h"
#include "playlist/PlaylistItems.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace playlisttest {

inline std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

inline zimra::String str(const std::string& text) {
    return zimra::fromUTF8(text);
}

inline zimra::P<zimra::IURI> uriOf(const std::filesystem::path& path) {
    return zimra::get<zimra::IPathes>()->pathToURI(str(path.string()));
}

inline zimra::P<zimra::IURI> parsed(const std::string& text) {
    return zimra::create<zimra::CURI>(str(text));
}

inline std::string pathOf(const zimra::IURI* uri) {
    return uri ? utf8(zimra::get<zimra::IPathes>()->uriToPath(*uri, true)) : std::string("<null>");
}

struct Entry {
    Entry(std::string where, std::string name = "", double seconds = -1.0, std::string by = "",
          std::string on = "", double from = 0.0)
        : location(std::move(where)), title(std::move(name)), duration(seconds), artist(std::move(by)),
          album(std::move(on)), start(from) {}
    std::string location;  // a path, or a URI text with "://"
    std::string title;
    double duration;
    std::string artist;
    std::string album;
    double start;
};

inline zimra::P<playlist::IPlaylist> playlistOf(const std::vector<Entry>& entries) {
    zimra::P<playlist::IPlaylist> list = playlist::CPlaylistFactory::getInstance()->createPlaylist();
    for (const Entry& e : entries) {
        zimra::P<zimra::IURI> location =
            e.location.find("://") != std::string::npos ? parsed(e.location) : uriOf(e.location);
        zimra::P<playlist::IPlaylistItem> item = playlist::createItem(*location, str(e.title), e.duration);
        item->setArtist(str(e.artist));
        item->setAlbum(str(e.album));
        item->setStart(e.start);
        list->addItem(item);
    }
    return list;
}

inline std::vector<Entry> entriesOf(const playlist::IPlaylist& list) {
    std::vector<Entry> out;
    zimra::P<zimra::CArray> items = list.getItems();
    for (int32_t i = 0; i < items->getCount(); ++i) {
        const auto* item = zimra::cast<playlist::IPlaylistItem>(items->getConst(i));
        zimra::P<zimra::IURI> location = item->getLocation();
        std::string where = location && location->isScheme(zimra::String("file")) ? pathOf(location.get())
                                                                                   : (location ? utf8(location->toString()) : "");
        out.push_back({where, utf8(item->getTitle()), item->getDuration(), utf8(item->getArtist()),
                       utf8(item->getAlbum()), item->getStart()});
    }
    return out;
}

inline zimra::P<playlist::IPlaylist> readBack(const std::filesystem::path& file) {
    return playlist::CPlaylistFactory::getInstance()->readPlaylist(*uriOf(file));
}

inline bool writeTo(const playlist::IPlaylist& list, const std::filesystem::path& file) {
    return playlist::CPlaylistFactory::getInstance()->writePlaylist(&list, *uriOf(file));
}

// Runs a Python script with the file as its argument and returns what it printed.
inline std::string python(const std::string& script, const std::filesystem::path& file) {
    kiln::test::ToolResult r = kiln::test::runTool({"python3", "-c", script, file.string()});
    EXPECT_TRUE(r.ok()) << r.err;
    return r.out;
}

}  // namespace playlisttest
