// The tag map against real FLAC and MP3 files whose tags metaflac writes and reads, and mutagen reads.
#include <gtest/gtest.h>

#include "FakeApp.h"
#include "filetag/CFileTagFactory.h"
#include "klndsk/TagMap.h"
#include "klndsk/TextConversion.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"

#include <filesystem>

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

std::string tagFileRun(const std::vector<std::string>& argv) {
    const kiln::test::ToolResult result = kiln::test::runTool(argv);
    EXPECT_TRUE(result.ok()) << argv[0] << ": " << result.err;
    return result.out;
}

fs::path tagFileAudio(const fs::path& dir, const std::string& name) {
    const fs::path file = dir / name;
    tagFileRun({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.2", file.string()});
    return file;
}

fs::path tagFilePicture(const fs::path& dir, const std::string& colour) {
    const fs::path file = dir / (colour + ".png");
    tagFileRun({"convert", "-size", "6x4", "xc:" + colour, file.string()});
    return file;
}

// The picture's bytes as coreutils' base64 writes them.
std::u16string tagFileBase64(const fs::path& file) {
    std::string text = tagFileRun({"base64", "-w0", file.string()});
    return Utf8ToWide(text);
}

zimra::P<filetag::IFileTag> tagFileOpen(const fs::path& file) {
    auto uri = zimra::get<zimra::IPathes>()->pathToURI(StringFromCString(Utf8ToWide(file.string())));
    zimra::P<filetag::IFileTag> tag = filetag::CFileTagFactory::getInstance()->createFileTag(uri);
    EXPECT_TRUE(tag) << file;
    return tag;
}

std::string tagFileText(const TagMap& tags) {
    std::string text;
    for (const auto& [key, value] : tags)
        text += WideToUtf8(key) + "=" + WideToUtf8(value).substr(0, 60) + "\n";
    return text;
}

const char* const kTitleUtf8 = "Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC";

class TagMapFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"ffmpeg", "convert", "metaflac", "base64", "python3"})
            KILN_REQUIRE_TOOL(tool);
    }
    test::FakeApp app;  // the application's memory manager serves the pictures
    fs::path dir = kiln::test::makeTempDir("tagmap");
};

TEST_F(TagMapFiles, ReadsEveryFieldAndTheLastPictureOfEachKindThatMetaflacWrote) {
    const fs::path flac = tagFileAudio(dir, "in.flac");
    const fs::path first = tagFilePicture(dir, "red"), second = tagFilePicture(dir, "blue"),
                   back = tagFilePicture(dir, "green"), fish = tagFilePicture(dir, "orange"),
                   other = tagFilePicture(dir, "gray");
    // FLAC picture types are ID3v2's: 3 front, 4 back, 0 other, 17 a bright coloured fish.
    tagFileRun({"metaflac", std::string("--set-tag=TITLE=") + kTitleUtf8, "--set-tag=ARTIST=Artist",
                "--set-tag=ALBUM=Album", "--set-tag=ALBUMARTIST=Various", "--set-tag=TRACKNUMBER=3",
                "--set-tag=DATE=2003-05-01", "--set-tag=GENRE=Jazz", "--set-tag=COMMENT=Live",
                "--import-picture-from=3|image/png|||" + first.string(),
                "--import-picture-from=3|image/png|||" + second.string(),
                "--import-picture-from=4|image/png|||" + back.string(),
                "--import-picture-from=17|image/png|||" + fish.string(),
                "--import-picture-from=0|image/png|||" + other.string(), flac.string()});

    const TagMap expected = {
        {u"title", Utf8ToWide(kTitleUtf8)},
        {u"artist", u"Artist"},
        {u"albumtitle", u"Album"},
        {u"albumartist", u"Various"},
        {u"tracknumber", u"3"},
        {u"date", u"2003-05-01"},
        {u"genre", u"Jazz"},
        {u"description", u"Live"},
        {u"COVERARTTYPE_FRONTCOVER", u"TRUE"},
        {u"COVERARTTYPE_FRONTCOVER_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_FRONTCOVER_DATA", tagFileBase64(second)},
        {u"COVERARTTYPE_BACKCOVER", u"TRUE"},
        {u"COVERARTTYPE_BACKCOVER_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_BACKCOVER_DATA", tagFileBase64(back)},
        {u"COVERARTTYPE_COLOUREDFISH", u"TRUE"},
        {u"COVERARTTYPE_COLOUREDFISH_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_COLOUREDFISH_DATA", tagFileBase64(fish)},
        {u"COVERARTTYPE_OTHER", u"TRUE"},
        {u"COVERARTTYPE_OTHER_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_OTHER_DATA", tagFileBase64(other)},
    };
    const TagMap tags = ReadTagMapFromFileTag(tagFileOpen(flac));
    EXPECT_EQ(tagFileText(tags), tagFileText(expected));
    EXPECT_TRUE(tags == expected);
    EXPECT_TRUE(ReadTagMapFromFileTag(nullptr).empty());
}

TEST_F(TagMapFiles, AMapWrittenIntoAnMp3IsWhatMutagenReads) {
    const fs::path front = tagFilePicture(dir, "red"), back = tagFilePicture(dir, "green"),
                   logo = tagFilePicture(dir, "blue");
    const TagMap tags = {
        {u"title", Utf8ToWide(kTitleUtf8)},
        {u"artist", u"Ignored"},
        {u"performer", u"Performer"},
        {u"albumtitle", u"Album"},
        {u"albumartist", u"Various"},
        {u"tracknumber", u"7"},
        {u"date", u"05/01/1999"},
        {u"genre", u"Rock"},
        {u"description", u"Remastered"},
        {u"composer", u"not a tag field"},
        {u"COVERARTTYPE_FRONTCOVER", u"TRUE"},
        {u"COVERARTTYPE_FRONTCOVER_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_FRONTCOVER_DATA", tagFileBase64(front)},
        {u"COVERARTTYPE_BACKCOVER", u"true"},  // only "TRUE" marks a picture
        {u"COVERARTTYPE_BACKCOVER_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_BACKCOVER_DATA", tagFileBase64(back)},
        {u"COVERARTTYPE_UNKNOWN", u"TRUE"},  // no code names it, so it is not written back
        {u"COVERARTTYPE_UNKNOWN_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_UNKNOWN_DATA", tagFileBase64(back)},
        {u"COVERARTTYPE_BANDLOGO", u"TRUE"},
        {u"COVERARTTYPE_BANDLOGO_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_BANDLOGO_DATA", tagFileBase64(logo)},
    };
    const fs::path mp3 = tagFileAudio(dir, "out.mp3");
    zimra::P<filetag::IFileTag> tag = tagFileOpen(mp3);
    WriteTagMapToFileTag(tags, tag);
    ASSERT_TRUE(tag->save());

    const std::string script =
        "import sys, hashlib, mutagen.id3\n"
        "t = mutagen.id3.ID3(sys.argv[1])\n"
        "for k in ['TIT2', 'TPE1', 'TALB', 'TPE2', 'TRCK', 'TYER', 'TDRC', 'TCON', 'TCOM']:\n"
        "    if k in t: print(k, t[k].text[0])\n"
        "print('COMM', [c.text[0] for c in t.getall('COMM')])\n"
        "for p in t.getall('APIC'): print('APIC', int(p.type), p.mime, hashlib.md5(p.data).hexdigest())\n";
    const std::string expected = std::string("TIT2 ") + kTitleUtf8 +
                                 "\nTPE1 Performer\nTALB Album\nTPE2 Various\nTRCK 7\nTDRC 1999\nTCON Rock\n"
                                 "COMM ['Remastered']\n"
                                 "APIC 3 image/png " +
                                 tagFileRun({"md5sum", front.string()}).substr(0, 32) +
                                 "\nAPIC 19 image/png " + tagFileRun({"md5sum", logo.string()}).substr(0, 32) + "\n";
    EXPECT_EQ(tagFileRun({"/usr/bin/python3", "-c", script, mp3.string()}), expected);

    // Read back, the performer comes back as the artist and the date as its year.
    const TagMap again = ReadTagMapFromFileTag(tagFileOpen(mp3));
    EXPECT_EQ(WideToUtf8(again.at(u"artist")), "Performer");
    EXPECT_EQ(again.count(u"performer"), 0u);
    EXPECT_EQ(WideToUtf8(again.at(u"date")), "1999");
    EXPECT_TRUE(again.at(u"COVERARTTYPE_BANDLOGO_DATA") == tagFileBase64(logo));
    EXPECT_EQ(again.count(u"COVERARTTYPE_BACKCOVER"), 0u);
}

TEST_F(TagMapFiles, TheYearIsTakenFromTheDateOrCleared) {
    const struct {
        const char* date;
        const char* shown;  // what metaflac lists afterwards
    } cases[] = {
        {"2003-05-01", "DATE=2003\n"}, {"05/01/1999", "DATE=1999\n"}, {"Summer of 1969", "DATE=1969\n"},
        {"2100", "DATE=2100\n"},       {"99", ""},                    {"1850", ""},
        {"2101-01-01", ""},            {"99999999999999999999", ""},  {"", ""},
    };
    const fs::path flac = tagFileAudio(dir, "year.flac");
    for (const auto& c : cases) {
        tagFileRun({"metaflac", "--remove-tag=DATE", "--set-tag=DATE=1977", flac.string()});
        zimra::P<filetag::IFileTag> tag = tagFileOpen(flac);
        WriteTagMapToFileTag(TagMap{{u"date", Utf8ToWide(c.date)}, {u"title", u"T"}}, tag);
        ASSERT_TRUE(tag->save());
        EXPECT_EQ(tagFileRun({"metaflac", "--show-tag=DATE", flac.string()}), c.shown) << c.date;
        EXPECT_EQ(tagFileRun({"metaflac", "--show-tag=TITLE", flac.string()}), "TITLE=T\n") << c.date;
    }
}

TEST_F(TagMapFiles, ADamagedPictureThrowsAndLeavesTheTagAsItWas) {
    const fs::path flac = tagFileAudio(dir, "keep.flac");
    const fs::path front = tagFilePicture(dir, "red");
    tagFileRun({"metaflac", "--set-tag=TITLE=Old", "--import-picture-from=3|image/png|||" + front.string(),
                flac.string()});
    const struct {
        const char* mimeType;
        const char* data;
    } cases[] = {{"image/png", "iVBORw0KGgo=*"}, {"image/png", "\xC3\xA9QUJD"}, {"png", "QUJD"}};
    for (const auto& c : cases) {
        zimra::P<filetag::IFileTag> tag = tagFileOpen(flac);
        const TagMap tags = {{u"title", u"New"},
                             {u"COVERARTTYPE_BACKCOVER", u"TRUE"},
                             {u"COVERARTTYPE_BACKCOVER_MIMETYPE", Utf8ToWide(c.mimeType)},
                             {u"COVERARTTYPE_BACKCOVER_DATA", Utf8ToWide(c.data)}};
        EXPECT_THROW(WriteTagMapToFileTag(tags, tag), zimra::CException) << c.data;
        EXPECT_EQ(WideToUtf8(CStringFromString(tag->getTitle())), "Old");
        auto* pictures = dynamic_cast<filetag::ICoverArtFileTag*>(tag.get());
        ASSERT_TRUE(pictures);
        EXPECT_EQ(pictures->getCoverArtCount(), 1);
    }
    // A tag that keeps no pictures takes the texts and ignores the pictures, damaged or not.
    auto empty = zimra::create<filetag::CEmptyFileTag>();
    WriteTagMapToFileTag({{u"COVERARTTYPE_FRONTCOVER", u"TRUE"}, {u"COVERARTTYPE_FRONTCOVER_MIMETYPE", u"png"},
                          {u"COVERARTTYPE_FRONTCOVER_DATA", u"*"}},
                         empty);
    EXPECT_EQ(ReadTagMapFromFileTag(empty).size(), 8u);
}

}  // namespace
