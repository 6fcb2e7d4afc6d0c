// M3U playlists: reading plain and extended files in every encoding, writing extended files.
#include <gtest/gtest.h>

#include "PlaylistTestSupport.h"
#include "playlist/CM3uPlaylist.h"
#include "zimra/CException.h"

using namespace playlisttest;

namespace {

std::vector<Entry> readM3u(const std::string& name, const std::string& bytes) {
    auto dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / name, bytes);
    std::vector<Entry> entries = entriesOf(*readBack(dir / name));
    for (Entry& e : entries)  // paths relative to the playlist's folder
        if (e.location.rfind(dir.string() + "/", 0) == 0)
            e.location = e.location.substr(dir.string().size() + 1);
    return entries;
}

std::string describe(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries)
        out += e.location + "|" + e.title + "|" + std::to_string(e.duration) + ";";
    return out;
}

}  // namespace

TEST(CM3uPlaylist, ReadsPlainAndExtendedFiles) {
    const struct {
        const char* bytes;
        const char* expected;
    } cases[] = {
        {"#EXTM3U\r\n#EXTINF:123,Artist - Title\r\nmusic\\a.mp3\r\n",
         "music/a.mp3|Artist - Title|123.000000;"},
        // Information applies across empty lines; a duration keeps its fraction; only the first comma splits.
        {"#EXTM3U\n#EXTINF:12.5,A, B\n\n\nb.mp3\n", "b.mp3|A, B|12.500000;"},
        // A header with a trailing blank or in lower case makes a plain file: every line is an entry.
        {"#EXTM3U \n#EXTINF:5,T\na.mp3\n", "#EXTM3U ||-1.000000;#EXTINF:5,T||-1.000000;a.mp3||-1.000000;"},
        {"#extm3u\na.mp3\n", "#extm3u||-1.000000;a.mp3||-1.000000;"},
        // Unknown directives of an extended file are entries; a duration that is no number is unknown.
        {"#EXTM3U\n#EXTGRP:Group\n#EXTINF:abc,T\nc.mp3", "#EXTGRP:Group||-1.000000;c.mp3|T|-1.000000;"},
        // Information without an entry after it names no file.
        {"#EXTM3U\n#EXTINF:1,lost.mp3\n#EXTINF:2,T\nd.mp3\n#EXTINF:3,dangling.mp3\n", "d.mp3|T|2.000000;"},
        {"#EXTM3U\n#EXTINF:7\ne.mp3\n", "e.mp3||7.000000;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(readM3u("list.m3u8", c.bytes)), c.expected) << c.bytes;
}

TEST(CM3uPlaylist, ReadsEveryEncodingAndLineEnding) {
    const std::string utf8Body = "#EXTM3U\n#EXTINF:1,Caf\xC3\xA9\nCaf\xC3\xA9.mp3\n";
    auto utf16 = [](const std::string& ascii, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ascii) {
            const char unit[2] = {bigEndian ? '\0' : c, bigEndian ? c : '\0'};
            out.append(unit, 2);
        }
        return out;
    };
    const std::string plain = "#EXTM3U\r\n#EXTINF:1,Cafe\r\nCafe.mp3\r\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"cp.m3u", "#EXTM3U\r\n#EXTINF:1,Caf\xE9\r\nCaf\xE9.mp3\r\n", "Caf\xC3\xA9.mp3|Caf\xC3\xA9|1.000000;"},
        {"lf.m3u8", utf8Body, "Caf\xC3\xA9.mp3|Caf\xC3\xA9|1.000000;"},
        {"bom.m3u", "\xEF\xBB\xBF" + utf8Body, "Caf\xC3\xA9.mp3|Caf\xC3\xA9|1.000000;"},
        {"le.m3u", utf16(plain, false), "Cafe.mp3|Cafe|1.000000;"},
        {"be.m3u8", utf16(plain, true), "Cafe.mp3|Cafe|1.000000;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(readM3u(c.name, c.bytes)), c.expected) << c.name;
}

TEST(CM3uPlaylist, MissingFileIsAnError) {
    auto dir = kiln::test::makeTempDir();
    EXPECT_THROW(readBack(dir / "missing.m3u"), zimra::CException);
}

TEST(CM3uPlaylist, WritesExtendedLinesInTheTargetsEncoding) {
    auto dir = kiln::test::makeTempDir();
    auto list = playlistOf({{"/music/Caf\xC3\xA9.mp3", "Caf\xC3\xA9", 12.5},
                            {"/music/My Song.mp3", "", 0.0},
                            {"wpd://device/x.mp3", "skipped"},
                            {"/music/", "folder"},
                            {"/music/b.mp3", "Two\nlines", -1.0}});
    ASSERT_TRUE(writeTo(*list, dir / "a.M3U8"));
    EXPECT_EQ(kiln::test::readText(dir / "a.M3U8"),
              "#EXTM3U\r\n#EXTINF:13,Caf\xC3\xA9\r\n/music/Caf\xC3\xA9.mp3\r\n#EXTINF:-1,My Song\r\n/music/My Song.mp3\r\n"
              "#EXTINF:-1,Two lines\r\n/music/b.mp3\r\n");
    ASSERT_TRUE(writeTo(*list, dir / "a.m3u"));
    EXPECT_EQ(kiln::test::readText(dir / "a.m3u").substr(0, 26), "#EXTM3U\r\n#EXTINF:13,Caf\xE9\r\n");
    // A line break in a title must not add an entry: the file reads back as the three written entries.
    EXPECT_EQ(entriesOf(*readBack(dir / "a.m3u")).size(), 3u);
}

TEST(CM3uPlaylist, RoundTripsTextTheCodePageCannotHold) {
    auto dir = kiln::test::makeTempDir();
    const std::vector<Entry> entries = {{"/music/\xE6\x9D\xB1\xE4\xBA\xAC.mp3", "\xE6\x9D\xB1\xE4\xBA\xAC", 61.0}};
    ASSERT_TRUE(writeTo(*playlistOf(entries), dir / "tokyo.m3u"));
    const std::vector<Entry> back = entriesOf(*readBack(dir / "tokyo.m3u"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].location, entries[0].location);
    EXPECT_EQ(back[0].title, entries[0].title);
}

TEST(CM3uPlaylist, WritesNoFileWhenNoEntryCanBeWritten) {
    auto dir = kiln::test::makeTempDir();
    EXPECT_FALSE(writeTo(*playlistOf({}), dir / "empty.m3u"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.m3u"));
    kiln::test::writeText(dir / "old.m3u", "old.mp3\n");
    EXPECT_FALSE(writeTo(*playlistOf({{"wmd://device/a.mp3", "A"}}), dir / "old.m3u"));
    EXPECT_EQ(kiln::test::readText(dir / "old.m3u"), "old.mp3\n");
}
