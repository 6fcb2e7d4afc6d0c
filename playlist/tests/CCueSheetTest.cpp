// CUE sheets: time texts, the lenient reader, the writer checked by cuetools, and CUE playlists.
#include <gtest/gtest.h>

#include "PlaylistTestSupport.h"
#include "playlist/CCuePlaylist.h"
#include "playlist/cuesheet/CCueSheet.h"

using namespace playlisttest;
using playlist::cuesheet::CCueSheet;

namespace {

// Every track of a sheet as "file|title|performer|album|INDEX 00|INDEX 01|further marks".
std::string describeSheet(const CCueSheet& sheet, const std::filesystem::path& dir) {
    std::string out = utf8(sheet.getTitle()) + "/" + utf8(sheet.getPerformer()) + ":";
    for (int f = 0; f < sheet.getFileCount(); ++f) {
        auto file = sheet.getFile(f);
        std::string where = pathOf(file->getURI().get());
        if (where.rfind(dir.string() + "/", 0) == 0)
            where = where.substr(dir.string().size() + 1);
        out += "[" + where + "]";
        for (int t = 0; t < file->getTrackCount(); ++t) {
            auto track = file->getTrack(t);
            out += utf8(track->getTitle()) + "|" + utf8(track->getPerformer()) + "|" + utf8(track->getAlbum()) + "|" +
                   utf8(track->getIndex(0)) + "|" + utf8(track->getIndex(1));
            for (int i = 2; i < track->getIndexCount(); ++i)
                out += "|" + utf8(track->getIndex(i));
            out += ";";
        }
    }
    return out;
}

std::string readSheet(const std::string& bytes, bool splitIndexes) {
    auto dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "disc.cue", bytes);
    auto sheet = zimra::create<CCueSheet>(*uriOf(dir / "disc.cue"), splitIndexes);
    return describeSheet(*sheet, dir);
}

}  // namespace

TEST(CCueSheet, ConvertsTimeTexts) {
    const struct {
        const char* text;
        double seconds;
    } toSeconds[] = {{"00:01:74", 1 + 74 / 75.0}, {"03:10:00", 190}, {"01:02", -1}, {"", -1},
                     {"ab:02:00", 2},            {"00:75:80", 75 + 80 / 75.0}};
    for (const auto& c : toSeconds)
        EXPECT_DOUBLE_EQ(playlist::cuesheet::msfToSeconds(str(c.text)), c.seconds) << c.text;
    const struct {
        double seconds;
        const char* text;
    } toText[] = {{59.999, "01:00:00"}, {1.5, "00:01:38"}, {-0.1, ""}, {6000, "100:00:00"}, {0, "00:00:00"}};
    for (const auto& c : toText)
        EXPECT_EQ(utf8(playlist::cuesheet::secondsToMsf(c.seconds)), c.text) << c.seconds;
}

TEST(CCueSheet, ReadsTracksLeniently) {
    const struct {
        const char* bytes;
        bool split;
        const char* expected;
    } cases[] = {
        {"PERFORMER \"Band\"\r\nTITLE \"Album\"\r\nFILE \"a.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n"
         "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    PERFORMER \"Guest\"\r\n"
         "    INDEX 00 03:08:00\r\n    INDEX 01 03:10:00\r\n",
         false, "Album/Band:[a.wav]One|Band|Album||00:00:00;Two|Guest|Album|03:08:00|03:10:00;"},
        // A blank line, a remark and tab-indented lines before the first TRACK keep the block's tracks.
        {"FILE \"a.wav\" WAVE\n\nREM COMMENT \"ripped\"\n\tTITLE \"Late title\"\n\tTRACK 01 AUDIO\n\t\tTITLE \"One\"\n"
         "\t\tINDEX 01 00:00:00\n",
         false, "Late title/:[a.wav]One||Late title||00:00:00;"},
        // The INDEX 01 of a data track must not move the start of the audio track before it.
        {"FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nTITLE \"One\"\nINDEX 01 00:00:00\nTRACK 02 MODE1/2352\n"
         "TITLE \"Data\"\nINDEX 01 40:00:00\nTRACK 03 AUDIO\nTITLE \"Three\"\nINDEX 01 50:00:00\n",
         false, "/:[a.bin]One||||00:00:00;Three||||50:00:00;"},
        // Unquoted names keep their blanks; escaped quotes read as quotes; a type word is optional.
        {"FILE my song.wav WAVE\nTRACK 01 AUDIO\nTITLE \"Say \\\"hi\\\"\"\nINDEX 01 00:00:00\n"
         "FILE other file.flac\nTRACK 02 AUDIO\nTITLE x\nINDEX 01 00:00:00\n",
         false, "/:[my song.wav]Say \"hi\"||||00:00:00;[other file.flac]x||||00:00:00;"},
        // Marks from 02 on: kept on the track, or tracks of their own titled with the remark after them.
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"Suite\"\nINDEX 01 00:00:00\nINDEX 02 01:00:00\n"
         "REM Part two\nINDEX 03 02:00:00\n",
         true, "/:[a.wav]Suite||||00:00:00;Suite - Part two||||01:00:00;Suite||||02:00:00;"},
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"Suite\"\nINDEX 01 00:00:00\nINDEX 02 01:00:00\n", false,
         "/:[a.wav]Suite||||00:00:00|01:00:00;"},
        // Bad INDEX lines are skipped, INDEX before any track too; REM GENRE applies to the tracks.
        {"REM GENRE Rock\nFILE \"a.wav\" WAVE\nINDEX 01 00:00:00\nTRACK 01 AUDIO\nTITLE t\nINDEX 01\n"
         "INDEX 100 00:00:00\nINDEX x1 00:00:00\nINDEX 01 00:02:00\n",
         false, "/:[a.wav]t||||00:02:00;"},
        {"", false, "/:"},
        {"TITLE \"no files\"\nTRACK 01 AUDIO\n", false, "no files/:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSheet(c.bytes, c.split), c.expected) << c.bytes;
}

TEST(CCueSheet, ReadsCodePageAndUnicodeSheets) {
    const std::string body = "FILE \"Caf\xC3\xA9.wav\" WAVE\r\nTRACK 01 AUDIO\r\nTITLE \"Caf\xC3\xA9\"\r\nINDEX 01 00:00:00\r\n";
    const std::string expected = "/:[Caf\xC3\xA9.wav]Caf\xC3\xA9||||00:00:00;";
    EXPECT_EQ(readSheet("\xEF\xBB\xBF" + body, false), expected);
    EXPECT_EQ(readSheet("FILE \"Caf\xE9.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"Caf\xE9\"\nINDEX 01 00:00:00\n", false),
              expected);
}

TEST(CCuePlaylist, GivesOneEntryPerTrackWithStartAndDuration) {
    auto dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "disc.cue",
                          "FILE \"album.flac\" WAVE\nTRACK 01 AUDIO\nTITLE \"A\"\nPERFORMER \"P\"\nINDEX 01 00:00:00\n"
                          "TRACK 02 AUDIO\nTITLE \"B\"\nPERFORMER \"P\"\nINDEX 00 03:08:00\nINDEX 01 03:10:00\n"
                          "TRACK 03 AUDIO\nTITLE \"C\"\nPERFORMER \"P\"\nINDEX 01 07:00:00\n");
    auto list = readBack(dir / "disc.cue");
    EXPECT_EQ(utf8(list->getArtist()), "P");
    const std::vector<Entry> entries = entriesOf(*list);
    ASSERT_EQ(entries.size(), 3u);
    const double starts[] = {0, 188, 420}, durations[] = {188, 232, -1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].location, (dir / "album.flac").string());
        EXPECT_DOUBLE_EQ(entries[i].start, starts[i]);
        EXPECT_DOUBLE_EQ(entries[i].duration, durations[i]);
    }
}

TEST(CCuePlaylist, WrittenSheetReadsInCuetoolsAndBack) {
    KILN_REQUIRE_TOOL("cueprint");
    KILN_REQUIRE_TOOL("cuebreakpoints");
    auto dir = kiln::test::makeTempDir();
    auto list = playlistOf({{"/music/a.wav", "Say \"hi\"", -1, "Band", "Album", 0},
                            {"/music/a.wav", "", -1, "Band", "Album", 190.5},
                            {"/music/b.AIF", "Three", -1, "Band", "Album", -5},
                            {"/music/a.wav", "Four", -1, "Band", "Album", 420},
                            {"wpd://device/x.mp3", "device"},
                            {"/music/c.Mp3", "Five", -1, "Band", "Album", 0}});
    list->setArtist(str("Band"));
    ASSERT_TRUE(writeTo(*list, dir / "out.cue"));
    const std::string text = kiln::test::readText(dir / "out.cue");
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("FILE \"/music/b.AIF\" WAVE\r\n  TRACK 03 AUDIO\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FILE \"/music/c.Mp3\" MP3\r\n  TRACK 05 AUDIO\r\n"), std::string::npos) << text;
    kiln::test::ToolResult print =
        kiln::test::runTool({"cueprint", "-d", "%P|%T|%N\n", "-t", "%n|%t|%p\n", (dir / "out.cue").string()});
    ASSERT_TRUE(print.ok()) << print.err;
    EXPECT_EQ(print.out, "Band|Album|5\n1|Say \\\"hi\\\"|Band\n2|a|Band\n3|Three|Band\n4|Four|Band\n5|Five|Band\n");
    kiln::test::ToolResult breaks = kiln::test::runTool({"cuebreakpoints", (dir / "out.cue").string()});
    ASSERT_TRUE(breaks.ok()) << breaks.err;
    EXPECT_EQ(breaks.out, "3:10.38\n7:00.00\n");  // the starts that do not begin a file
    const std::vector<Entry> back = entriesOf(*readBack(dir / "out.cue"));
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[0].title, "Say \"hi\"");
    EXPECT_EQ(back[1].title, "a");
    EXPECT_NEAR(back[1].start, 190.5, 1 / 75.0);
    EXPECT_EQ(back[2].location, "/music/b.AIF");
    EXPECT_EQ(back[2].start, 0.0);
    EXPECT_EQ(back[3].start, 420.0);
    EXPECT_EQ(back[4].artist, "Band");
}

TEST(CCuePlaylist, UnwritableTrackLeavesTheTargetAlone) {
    auto dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "old.cue", "previous contents");
    auto untitled = playlistOf({{"/music/a.wav", "A"}});
    // A track with neither title nor file name cannot be written: nothing may be left half written.
    untitled->getItems()->add(playlist::createItem(*parsed("file:///music/"), zimra::String("")));
    zimra::cast<playlist::IPlaylistItem>(untitled->getItems()->get(1))->setLocation(parsed("file:///music/.wav").get());
    EXPECT_FALSE(writeTo(*untitled, dir / "old.cue"));
    EXPECT_EQ(kiln::test::readText(dir / "old.cue"), "previous contents");
    EXPECT_FALSE(writeTo(*playlistOf({}), dir / "none.cue"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.cue"));
}
