// The XML playlists (WPL, XSPF, iTunes property lists) and the iTunes text export, checked by xmllint
// and Python's plistlib.
#include <gtest/gtest.h>

#include "PlaylistTestSupport.h"
#include "zimra/CException.h"

using namespace playlisttest;

namespace {

std::string xpath(const std::filesystem::path& file, const std::string& expression) {
    kiln::test::ToolResult r = kiln::test::runTool({"xmllint", "--noout", "--xpath", expression, file.string()});
    EXPECT_TRUE(r.ok()) << r.err;
    return r.out;
}

std::string errorOf(const std::filesystem::path& file) {
    try {
        readBack(file);
    } catch (const zimra::CException& e) {
        return e.what();
    }
    return "no error";
}

// Entries every XML format can carry; durations include one of more than a million milliseconds.
const std::vector<Entry> kEntries = {
    {"/music/Caf\xC3\xA9 & <b>.mp3", "Title \"one\" & <two>", 1234.5678, "Artist", "Album"},
    {"/music/long.flac", "", 4000.0, "", ""},
    {"/music/unknown.mp3", "Third", -1.0, "A3", ""},
};

void expectSameEntries(const std::vector<Entry>& back, bool keepsArtistAndAlbum, double durationStep) {
    ASSERT_EQ(back.size(), kEntries.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].location, kEntries[i].location);
        EXPECT_EQ(back[i].title, kEntries[i].title);
        if (kEntries[i].duration > 0)
            EXPECT_NEAR(back[i].duration, kEntries[i].duration, durationStep);
        else
            EXPECT_EQ(back[i].duration, -1.0);
        if (keepsArtistAndAlbum) {
            EXPECT_EQ(back[i].artist, kEntries[i].artist);
            EXPECT_EQ(back[i].album, kEntries[i].album);
        }
    }
}

}  // namespace

TEST(CWplPlaylist, WrittenFileIsWellFormedAndReadsBack) {
    KILN_REQUIRE_TOOL("xmllint");
    auto dir = kiln::test::makeTempDir();
    ASSERT_TRUE(writeTo(*playlistOf(kEntries), dir / "Party.wpl"));
    EXPECT_EQ(kiln::test::readText(dir / "Party.wpl").substr(0, 22), "<?wpl version=\"1.0\"?>\n");
    EXPECT_EQ(xpath(dir / "Party.wpl", "string(/smil/head/title)"), "Party\n");
    EXPECT_EQ(xpath(dir / "Party.wpl", "string(/smil/head/meta[@name='ItemCount']/@content)"), "3\n");
    EXPECT_EQ(xpath(dir / "Party.wpl", "string(//media[1]/@duration)"), "1234568\n");
    EXPECT_EQ(xpath(dir / "Party.wpl", "string(//media[2]/@duration)"), "4000000\n");
    EXPECT_EQ(xpath(dir / "Party.wpl", "count(//media[2]/@trackTitle)"), "0\n");
    EXPECT_EQ(xpath(dir / "Party.wpl", "string(//media[1]/@src)"), "/music/Caf\xC3\xA9 & <b>.mp3\n");
    expectSameEntries(entriesOf(*readBack(dir / "Party.wpl")), false, 0.0005);
}

TEST(CWplPlaylist, ReadsAnyChildOfSeqAndReportsMissingParts) {
    auto dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "a.wpl",
                          "<?wpl version=\"1.0\"?><smil><body><seq><media src=\"a.mp3\" duration=\"215000\"/>"
                          "<other src=\"b.mp3\" duration=\"x\"/><media/></seq></body></smil>");
    const std::vector<Entry> back = entriesOf(*readBack(dir / "a.wpl"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].location, (dir / "a.mp3").string());
    EXPECT_EQ(back[0].duration, 215.0);
    EXPECT_EQ(back[1].duration, -1.0);
    const struct {
        const char* bytes;
        const char* message;
    } cases[] = {
        {"<smil><head/></smil>", "No Body Tag found"},
        {"<smil><body/></smil>", "No Seq Element found"},
        {"<smil><body><seq>", "Error loading playlist: "},
        {"", "Error loading playlist: "},
    };
    for (const auto& c : cases) {
        kiln::test::writeText(dir / "bad.wpl", c.bytes);
        EXPECT_EQ(errorOf(dir / "bad.wpl").substr(0, std::string(c.message).size()), c.message) << c.bytes;
    }
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    kiln::test::writeText(dir / "deep.wpl", deep);
    EXPECT_EQ(errorOf(dir / "deep.wpl").substr(0, 24), "Error loading playlist: ");
}

TEST(CXspfPlaylist, WrittenFileIsWellFormedAndReadsBack) {
    KILN_REQUIRE_TOOL("xmllint");
    auto dir = kiln::test::makeTempDir();
    std::vector<Entry> withWeb = kEntries;
    withWeb.push_back({"http://radio.example/stream.mp3", "web"});
    ASSERT_TRUE(writeTo(*playlistOf(withWeb), dir / "Party.xspf"));
    const std::string ns = "/*[local-name()='playlist']/*[local-name()='trackList']/*[local-name()='track']";
    EXPECT_EQ(xpath(dir / "Party.xspf", "count(" + ns + ")"), "3\n");
    EXPECT_EQ(xpath(dir / "Party.xspf", "string(/*[local-name()='playlist']/*[local-name()='title'])"), "Party\n");
    EXPECT_EQ(xpath(dir / "Party.xspf", "string(" + ns + "[1]/*[local-name()='duration'])"), "1234568\n");
    EXPECT_EQ(xpath(dir / "Party.xspf", "count(" + ns + "[2]/*[local-name()='title'])"), "0\n");
    EXPECT_EQ(xpath(dir / "Party.xspf", "namespace-uri(/*)"), "http://xspf.org/ns/0/\n");
    expectSameEntries(entriesOf(*readBack(dir / "Party.xspf")), true, 0.0005);
}

TEST(CXspfPlaylist, SkipsTracksWithoutLocationAndReportsMissingTrackList) {
    auto dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "a.xspf",
                          "<playlist><trackList><track><title>no location</title></track>"
                          "<track><location>b.ogg</location><duration/></track></trackList></playlist>");
    const std::vector<Entry> back = entriesOf(*readBack(dir / "a.xspf"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].location, (dir / "b.ogg").string());
    EXPECT_EQ(back[0].duration, -1.0);
    kiln::test::writeText(dir / "b.xspf", "<playlist/>");
    EXPECT_EQ(errorOf(dir / "b.xspf"), "Error loading playlist");
}

TEST(CITunesPlaylist, WrittenPropertyListReadsInPlistlibAndBack) {
    KILN_REQUIRE_TOOL("python3");
    auto dir = kiln::test::makeTempDir();
    ASSERT_TRUE(writeTo(*playlistOf(kEntries), dir / "Mix.xml"));
    const std::string seen = python(
        "import plistlib,sys\n"
        "p=plistlib.load(open(sys.argv[1],'rb'))\n"
        "t=p['Tracks']; print(sorted(t.keys()), p['Major Version'], p['Playlists'][0]['Name'])\n"
        "print(t['1']['Total Time'], type(t['1']['Total Time']).__name__, t['2']['Total Time'], t['1']['Name'])\n"
        "print(t['1']['Location'].startswith('file://localhost/music/'), 'Name' in t['2'],"
        " [i['Track ID'] for i in p['Playlists'][0]['Playlist Items']])\n",
        dir / "Mix.xml");
    EXPECT_EQ(seen, "['1', '2', '3'] 1 Mix\n1234568 int 4000000 Title \"one\" & <two>\nTrue False [1, 2, 3]\n");
    // An entry without a title has no Name and is not read back: compare the other two.
    const std::vector<Entry> back = entriesOf(*readBack(dir / "Mix.xml"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].location, kEntries[0].location);
    EXPECT_EQ(back[0].artist, "Artist");
    EXPECT_NEAR(back[0].duration, 1234.568, 1e-9);
    EXPECT_EQ(back[1].location, kEntries[2].location);
}

TEST(CITunesPlaylist, ReadsTheFirstPlaylistAndRefusesOtherExtensions) {
    auto dir = kiln::test::makeTempDir();
    kiln::test::writeText(
        dir / "lib.xml",
        "<plist><dict><key>Tracks</key><dict>"
        "<key>7</key><dict><key>Name</key><string>A</string><key>Total Time</key><integer>500</integer>"
        "<key>Location</key><string>file://localhost/music/a.mp3</string></dict>"
        "<key>8</key><dict><key>Name</key><string>B</string></dict>"
        "<key>9</key><dict><key>Name</key><string>C</string><key>Location</key><string>file:///c.mp3</string></dict>"
        "</dict><key>Playlists</key><array>"
        "<dict><key>Playlist Items</key><array><dict><key>Track ID</key><integer>7</integer></dict>"
        "<dict><key>Track ID</key><integer>8</integer></dict><dict><key>Track ID</key><integer></integer></dict>"
        "<dict><key>Track ID</key><integer>42</integer></dict></array></dict>"
        "<dict><key>Playlist Items</key><array><dict><key>Track ID</key><integer>9</integer></dict></array></dict>"
        "</array></dict></plist>");
    const std::vector<Entry> back = entriesOf(*readBack(dir / "lib.xml"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].location, "/music/a.mp3");
    EXPECT_EQ(back[0].duration, 0.5);
    const struct {
        const char* name;
        const char* bytes;
        const char* message;
    } cases[] = {
        {"Library.XML", "<plist/>", "Format not supported"},
        {"a.xml", "<plist/>", "No Body Tag found"},
        {"b.xml", "<plist><dict/></plist>", "No Tracks found"},
        {"c.xml", "<plist><dict><key>Tracks</key><dict/></dict></plist>", "No Playlists found"},
    };
    for (const auto& c : cases) {
        kiln::test::writeText(dir / c.name, c.bytes);
        EXPECT_EQ(errorOf(dir / c.name), c.message) << c.name;
    }
}

TEST(CITunesPlaylist, TextExportHasTwentySevenColumnsAndReadsBack) {
    auto dir = kiln::test::makeTempDir();
    ASSERT_TRUE(writeTo(*playlistOf(kEntries), dir / "Mix.txt"));
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::istringstream in(kiln::test::readText(dir / "Mix.txt"));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }();
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 26) << line;
        EXPECT_EQ(line.back(), '\r');
    }
    EXPECT_EQ(lines[3], "Third\tA3\t\t\t\t\t\t\t\t\t3" + std::string(16, '\t') + "/music/unknown.mp3\r");
    expectSameEntries(entriesOf(*readBack(dir / "Mix.txt")), true, 0.5);
}

TEST(PlaylistWriters, LeaveTheTargetAloneWhenEveryEntryIsSkipped) {
    auto dir = kiln::test::makeTempDir();
    auto webOnly = playlistOf({{"http://radio.example/a.mp3", "web"}, {"wpd://device/b.mp3", "device"}});
    for (const char* name : {"a.xspf", "a.xml", "a.txt", "a.wpl", "a.pls", "a.m3u"}) {
        kiln::test::writeText(dir / name, "previous contents");
        EXPECT_FALSE(writeTo(*playlistOf({{"wmd://device/b.mp3", "device"}}), dir / name)) << name;
        const std::string kind = name;
        if (kind == "a.xspf" || kind == "a.xml" || kind == "a.txt") {
            EXPECT_FALSE(writeTo(*webOnly, dir / name)) << name;
        }
        EXPECT_EQ(kiln::test::readText(dir / name), "previous contents") << name;
    }
}
