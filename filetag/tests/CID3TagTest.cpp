// The ID3 tag's frame rules: compilation texts, lyrics, removal by empty texts, and the key table.
#include <gtest/gtest.h>

#include <taglib/mpegfile.h>

#include "filetag/id3tag/CID3Tag.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace {

std::filesystem::path makeMp3(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "tone.mp3";
    EXPECT_TRUE(kiln::test::runTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                     "sine=frequency=440:duration=0.3", file.string()})
                    .ok());
    return file;
}

}  // namespace

TEST(CID3Tag, FollowsTheFrameRules) {
    auto dir = kiln::test::makeTempDir();
    const std::filesystem::path file = makeMp3(dir);
    filetag::id3tag::CID3Tag tag(*zimra::get<zimra::IPathes>()->pathToURI(zimra::fromUTF8(file.string())));
    EXPECT_EQ(tag.getAlbumArtist()->getLength(), 0);
    tag.open();
    EXPECT_EQ(tag.getAlbumArtist()->getLength(), 0);
    tag.setLyrics(zimra::String("first"));
    tag.setLyrics(zimra::String("second"));
    tag.setAlbumArtist(zimra::String("Various"));
    tag.setAlbumArtist(zimra::String(""));
    tag.setCompilation(false);
    ASSERT_TRUE(tag.save());
    tag.close();

    TagLib::MPEG::File mpeg(file.c_str());
    TagLib::ID3v2::Tag* id3 = mpeg.ID3v2Tag();
    ASSERT_TRUE(id3);
    EXPECT_EQ(id3->header()->majorVersion(), 3u);
    EXPECT_EQ(id3->frameListMap()["USLT"].size(), 1u);
    EXPECT_EQ(id3->frameListMap()["USLT"].front()->toString().to8Bit(true), "second");
    EXPECT_TRUE(id3->frameListMap()["TPE2"].isEmpty());
    EXPECT_EQ(id3->frameListMap()["TCMP"].front()->toString().to8Bit(true), "0");
    // TagLib maps no property to TCMP: the key table reports it as COMPILATION.
    const struct {
        const char* text;
        bool compilation;
    } cases[] = {{"0", false}, {"FaLsE", false}, {"", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        filetag::id3tag::setFrameText(id3, "TCMP", TagLib::String(c.text));
        EXPECT_EQ(filetag::compilationFromText(filetag::fromTagString(
                      filetag::id3tag::getFrameText(id3, "TCMP", TagLib::String()))),
                  c.compilation)
            << c.text;
    }
    filetag::id3tag::setFrameText(id3, "TCMP", TagLib::String("1"));
    const TagLib::PropertyMap properties = filetag::id3tag::id3Properties(id3);
    ASSERT_TRUE(properties.contains("COMPILATION"));
    EXPECT_EQ(properties["COMPILATION"].front().to8Bit(true), "1");
    EXPECT_FALSE(properties.unsupportedData().contains("TCMP"));
    EXPECT_EQ(filetag::id3tag::frameIdForKey("LYRICS"), "USLT");
    EXPECT_EQ(filetag::id3tag::frameIdForKey("COMPOSER"), "TCOM");
    EXPECT_EQ(filetag::id3tag::frameIdForKey("COMPILATION"), "TCMP");
}
