// PLS playlists: the lenient reader, and the writer checked by Python's configparser.
#include <gtest/gtest.h>

#include "PlaylistTestSupport.h"

using namespace playlisttest;

TEST(CPlsPlaylist, ReadsFileTitleAndLengthKeysInTheirPlaces) {
    const struct {
        const char* bytes;
        const char* expected;
    } cases[] = {
        {"[playlist]\nFile1=a.mp3\nFile2=b.mp3\n", "a.mp3||-1;b.mp3||-1;"},
        {"File1=a.mp3\r\nTitle1=A\r\nLength1=215.5\r\n", "a.mp3|A|215.5;"},
        // A Title line counts only right after its File line.
        {"File1=a.mp3\nLength1=180\nTitle1=A\n", "a.mp3||180;"},
        {"file1=a.mp3\n File2=b.mp3\nFile3=c.mp3\nLength3=abc\n", "c.mp3||-1;"},
        {"File1=\nTitle1=nothing\nLength1=3\nFile2=music\\d.mp3\nLength2=-1\n", "music/d.mp3||-1;"},
    };
    for (const auto& c : cases) {
        auto dir = kiln::test::makeTempDir();
        kiln::test::writeText(dir / "list.pls", c.bytes);
        std::string got;
        for (const Entry& e : entriesOf(*readBack(dir / "list.pls"))) {
            std::ostringstream duration;
            duration << e.duration;
            got += e.location.substr(dir.string().size() + 1) + "|" + e.title + "|" + duration.str() + ";";
        }
        EXPECT_EQ(got, c.expected) << c.bytes;
    }
}

TEST(CPlsPlaylist, WrittenFileReadsInConfigparserAndBack) {
    KILN_REQUIRE_TOOL("python3");
    auto dir = kiln::test::makeTempDir();
    auto list = playlistOf({{"/music/a b.mp3", "Caf\xC3\xA9 = one", 215.5},
                            {"wpd://device/x.mp3", "no local path"},
                            {"/music/c.mp3", "", 0.0},
                            {"/music/d.mp3", "Injected\nFile9=/etc/passwd", 1.0}});
    ASSERT_TRUE(writeTo(*list, dir / "out.pls"));
    const std::string seen = python(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None); c.optionxform=str\n"
        "c.read(sys.argv[1], encoding='utf-8'); s=c['playlist']\n"
        "print(sorted(s.keys())); print(s['NumberOfEntries'], s['File1'], s['Title1'], s['Length1'],"
        " s['File3'], s['Length3'], s['Title4'], s['Version'])\n",
        dir / "out.pls");
    EXPECT_EQ(seen,
              "['File1', 'File3', 'File4', 'Length1', 'Length3', 'Length4', 'NumberOfEntries', 'Title1', 'Title4', "
              "'Version']\n3 /music/a b.mp3 Caf\xC3\xA9 = one 216 /music/c.mp3 -1 Injected File9=/etc/passwd 2\n");
    const std::vector<Entry> back = entriesOf(*readBack(dir / "out.pls"));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].location, "/music/a b.mp3");
    EXPECT_EQ(back[0].title, "Caf\xC3\xA9 = one");
    EXPECT_EQ(back[0].duration, 216.0);
    EXPECT_EQ(back[2].title, "Injected File9=/etc/passwd");
}
