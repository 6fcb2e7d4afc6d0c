// The playlist model, the factory's choice of format and the shared entry-text rules.
#include <gtest/gtest.h>

#include "PlaylistTestSupport.h"
#include "playlist/CPlaylistItem.h"
#include "zimra/CMethodNotImplementedError.h"

using namespace playlisttest;

TEST(CPlaylistFactory, ChoosesTheFormatByExtensionWhateverItsCase) {
    const struct {
        const char* name;
        const char* type;  // display name, or "" for no playlist
    } cases[] = {
        {"song.M3U8", "M3U"}, {"list.m3u", "M3U"}, {"list.Xspf", "XML Shareable Playlist Format"},
        {"a.WPL", "WPL"},     {"export.xml", "iTunes"}, {"library.txt", "iTunes"},
        {"x.PLS", "PLS"},     {"file.mp3", ""},       {"no-dot", ""},
    };
    auto factory = playlist::CPlaylistFactory::getInstance();
    for (const auto& c : cases) {
        zimra::P<zimra::IURI> uri = uriOf(std::filesystem::path("/lists") / c.name);
        playlist::IPlaylistFileType* type = factory->typeFor(*uri);
        EXPECT_EQ(type ? utf8(type->getDescription()) : "", c.type) << c.name;
        EXPECT_EQ(factory->isPlaylist(*uri), *c.type != 0) << c.name;
    }
}

TEST(CPlaylistFactory, UnknownExtensionReadsAndWritesNothing) {
    auto dir = kiln::test::makeTempDir();
    auto factory = playlist::CPlaylistFactory::getInstance();
    EXPECT_FALSE(factory->readPlaylist(*uriOf(dir / "missing.mp3")));
    auto list = playlistOf({{"/music/a.mp3", "A"}});
    EXPECT_FALSE(factory->writePlaylist(list.get(), *uriOf(dir / "out.mp3")));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.mp3"));
}

TEST(CPlaylistFactory, EmptyPlaylistKeepsArtistAndAlbumAndHasNoFileFormat) {
    auto list = playlist::CPlaylistFactory::getInstance()->createPlaylist();
    EXPECT_EQ(list->getContentFlags(), 3);
    EXPECT_EQ(list->getItems()->getCount(), 0);
    try {
        list->load(*uriOf("/lists/a.m3u"));
        FAIL() << "load of an empty playlist must throw";
    } catch (const zimra::CMethodNotImplementedError& e) {
        EXPECT_NE(std::string(e.what()).find("Playlist base does not support any file action."), std::string::npos);
    }
}

TEST(CPlaylistBase, AddsAndInsertsOnlyUsableItemsAtExistingPositions) {
    auto list = playlist::CPlaylistFactory::getInstance()->createPlaylist();
    auto item = [](const char* path) { return playlist::createItem(*uriOf(path), zimra::String("")); };
    list->insertItem(0, item("/a.mp3"));  // position 0 of an empty list does not exist
    EXPECT_EQ(list->getItems()->getCount(), 0);
    list->addItem(item("/a.mp3"));
    list->addItem(item("/c.mp3"));
    list->insertItem(2, item("/x.mp3"));   // equal to the count
    list->insertItem(-1, item("/x.mp3"));
    list->insertItem(1, item("/b.mp3"));
    list->addItem(nullptr);
    list->addItem(zimra::create<playlist::CPlaylistItem>(nullptr, zimra::String("no location")));
    list->addItem(playlist::createItem(*zimra::create<zimra::CURI>(), zimra::String("empty location")));
    std::vector<std::string> paths;
    for (const Entry& e : entriesOf(*list))
        paths.push_back(e.location);
    EXPECT_EQ(paths, (std::vector<std::string>{"/a.mp3", "/b.mp3", "/c.mp3"}));
    auto fresh = item("/a.mp3");
    EXPECT_EQ(fresh->getStart(), 0.0);
    EXPECT_EQ(fresh->getDuration(), -1.0);
}

TEST(PlaylistItems, EntryTextsBecomeLocationsBelowThePlaylistFolder) {
    zimra::P<zimra::IURI> folder = uriOf("/lists/");
    const struct {
        const char* text;
        const char* expected;  // local path, or the URI text for other schemes
    } cases[] = {
        {"a.mp3", "/lists/a.mp3"},
        {"music\\a.mp3", "/lists/music/a.mp3"},
        {"\\Music\\a.mp3", "/lists/Music/a.mp3"},  // rooted on the playlist's drive
        {"/srv/music/a.mp3", "/srv/music/a.mp3"},
        {"../other/b.flac", "/other/b.flac"},
        {"http://radio.example/stream.mp3", "http://radio.example/stream.mp3"},
        {"", "<null>"},
    };
    for (const auto& c : cases) {
        zimra::P<zimra::IURI> location = playlist::locationFromText(str(c.text), folder.get());
        const std::string got = !location ? "<null>"
                                : location->isScheme(zimra::String("file")) ? pathOf(location.get())
                                                                            : utf8(location->toString());
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(PlaylistItems, LocationsBecomeEntryTexts) {
    EXPECT_EQ(utf8(playlist::textFromLocation(uriOf("/music/My Song.mp3").get())), "/music/My Song.mp3");
    EXPECT_EQ(utf8(playlist::textFromLocation(nullptr)), "");
    EXPECT_EQ(utf8(playlist::textFromLocation(zimra::create<zimra::CURI>().get())), "");
    EXPECT_TRUE(playlist::isUnwritableLocation(parsed("wpd://device/a.mp3").get()));
    EXPECT_TRUE(playlist::isUnwritableLocation(uriOf("/music/").get()));
    EXPECT_FALSE(playlist::isUnwritableLocation(uriOf("/music/a.mp3").get()));
}
