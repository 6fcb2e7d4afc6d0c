// File tags on audio files made by ffmpeg, checked by ffprobe and mutagen: fields, pictures, copying.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "filetag/CFileTagFactory.h"
#include "filetag/CPropertyFileTag.h"
#include "filetag/TagFunctions.h"
#include "filetag/id3tag/CID3Tag.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace {

std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

zimra::String str(const std::string& text) {
    return zimra::fromUTF8(text);
}

zimra::P<zimra::IURI> uriOf(const std::filesystem::path& path) {
    return zimra::get<zimra::IPathes>()->pathToURI(str(path.string()));
}

std::filesystem::path makeAudio(const std::filesystem::path& dir, const std::string& extension) {
    const std::filesystem::path file = dir / ("tone" + extension);
    kiln::test::ToolResult r = kiln::test::runTool(
        {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", file.string()});
    EXPECT_TRUE(r.ok()) << r.err;
    return file;
}

// A real PNG picture, made by ImageMagick.
zimra::P<zimra::IMemoryBlock> pngPicture(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "cover.png";
    EXPECT_TRUE(kiln::test::runTool({"convert", "-size", "8x8", "xc:red", file.string()}).ok());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
}

const char* const kTitle = "Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC";  // text below U+0100 and beyond it

void writeFields(filetag::IFileTag& tag) {
    tag.setTitle(str(kTitle));
    tag.setArtist(str("Art\xC3\xAFst"));
    tag.setAlbum(str("Album"));
    tag.setAlbumArtist(str("Various"));
    tag.setTrack(str("3/12"));
    tag.setYear(str("1999"));
    tag.setGenre(str("Rock"));
    tag.setDisc(str("1/2"));
    tag.setComposer(str("Composer"));
    tag.setCompilation(true);
}

}  // namespace

TEST(CFileTagFactory, ChoosesTheTagClassByExtension) {
    auto dir = kiln::test::makeTempDir();
    const struct {
        const char* name;
        int fields;  // -1: no tag
    } cases[] = {{"SONG.MP3", 0xFFFFF}, {"song.Mp3", 0xFFFFF}, {"song.mp3.part", -1}, {"noextension", -1},
                 {"a.m4a", 0xFFDFF},    {"a.aac", 0xFFDFF},    {"a.asf", 0xFFFFF},      {"a.wav", 0xFFFFF},
                 {"a.flac", 0xFFFFF},   {"a.ogg", 0xFFFFF},    {"a.opus", 0xFFFFF},     {"a.ape", 0xFFFFF}};
    auto factory = filetag::CFileTagFactory::getInstance();
    for (const auto& c : cases) {
        zimra::P<filetag::IFileTag> tag = factory->createFileTag(uriOf(dir / c.name));
        EXPECT_EQ(tag ? tag->getSupportedFields() : -1, c.fields) << c.name;
        EXPECT_EQ(factory->isSupported(uriOf(dir / c.name)), c.fields != -1) << c.name;
    }
    filetag::CFileTagFactory withEmpty(true, zimra::String(".part"));
    zimra::P<filetag::IFileTag> cut = withEmpty.createFileTag(uriOf(dir / "song.mp3.part"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->getSupportedFields(), 0xFFFFF);
    zimra::P<filetag::IFileTag> empty = withEmpty.createFileTag(uriOf(dir / "notes.txt"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getSupportedFields(), 0xFF);
    EXPECT_TRUE(empty->isOpen());
    filetag::id3tag::CID3Tag closed(*uriOf(dir / "x.mp3"));
    EXPECT_EQ(utf8(closed.getTitle()), "");
}

TEST(CFileTagFactory, ProbesWhatAnOgaFileHolds) {
    auto dir = kiln::test::makeTempDir();
    const struct {
        const char* codec;
        bool opus, flac;
    } cases[] = {{"libopus", true, false}, {"flac", false, true}, {"libvorbis", false, false}};
    for (const auto& c : cases) {
        const std::filesystem::path file = dir / (std::string(c.codec) + ".oga");
        ASSERT_TRUE(kiln::test::runTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                         "sine=frequency=440:duration=0.5", "-c:a", c.codec, "-f", "ogg",
                                         file.string()})
                        .ok());
        zimra::P<filetag::IFileTag> tag = filetag::CFileTagFactory::getInstance()->createFileTag(uriOf(file));
        ASSERT_TRUE(tag);
        EXPECT_EQ(zimra::cast<filetag::opustag::COPUSTag>(tag.get()) != nullptr, c.opus) << c.codec;
        EXPECT_EQ(zimra::cast<filetag::flactag::CFLACTag>(tag.get()) != nullptr, c.flac) << c.codec;
    }
}

TEST(FileTags, WrittenTagsReadInFfprobeAndMutagen) {
    KILN_REQUIRE_TOOL("ffmpeg");
    KILN_REQUIRE_TOOL("ffprobe");
    auto dir = kiln::test::makeTempDir();
    zimra::P<zimra::IMemoryBlock> cover = pngPicture(dir);
    for (const char* extension : {".mp3", ".wma", ".wav", ".flac", ".ogg", ".m4a"}) {
        SCOPED_TRACE(extension);
        const std::filesystem::path file = makeAudio(dir, extension);
        {
            zimra::P<filetag::IFileTag> tag = filetag::CFileTagFactory::getInstance()->createFileTag(uriOf(file));
            ASSERT_TRUE(tag);
            writeFields(*tag);
            auto* pictures = zimra::cast<filetag::ICoverArtFileTag>(tag.get());
            ASSERT_TRUE(pictures);
            pictures->addCoverArt(cover, zimra::CMimeType(zimra::String("image/png")), 0);
            EXPECT_TRUE(tag->save());
        }
        // ffprobe names the fields after the container; title and album are spelled alike in all.
        kiln::test::ToolResult probe = kiln::test::runTool(
            {"ffprobe", "-v", "error", "-show_entries", "format_tags=title,album:stream_tags=title,album", "-of", "default=nw=1", file.string()});
        ASSERT_TRUE(probe.ok()) << probe.err;
        std::string probed = probe.out;  // keys are upper case in some containers
        for (char& c : probed)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        EXPECT_NE(probed.find(std::string("title=c") + (kTitle + 1)), std::string::npos) << probe.out;
        EXPECT_NE(probed.find("album=album"), std::string::npos) << probe.out;
        // mutagen: every format's own names for the fields, and the picture.
        kiln::test::ToolResult seen = kiln::test::runTool(
            {"/usr/bin/python3", "-c",
             "import sys, mutagen\n"
             "f = mutagen.File(sys.argv[1]); t = f.tags\n"
             "def one(*keys):\n"
             "  for k in keys:\n"
             "    if t is not None and k in t:\n"
             "      v = t[k]; v = v[0] if isinstance(v, list) else v\n"
             "      return str(getattr(v, 'value', v))\n"
             "  return '-'\n"
             "pics = len(getattr(f, 'pictures', [])) or len(t.getall('APIC') if hasattr(t, 'getall') else [])"
             " or len(t.get('covr', []) if hasattr(t, 'get') else []) or len(t.get('WM/Picture', []) if hasattr(t, 'get') else [])\n"
             "if hasattr(t, 'get') and 'metadata_block_picture' in t: pics = len(t['metadata_block_picture'])\n"
             "ver = '.'.join(map(str, t.version)) if hasattr(t, 'version') else ''\n"
             "print(one('TIT2', 'title', 'Title', '\\xa9nam'), one('TPE1', 'artist', 'Author', '\\xa9ART'),"
             " one('TRCK', 'tracknumber', 'WM/TrackNumber', 'trkn'), pics, ver)\n",
             file.string()});
        ASSERT_TRUE(seen.ok()) << seen.err;
        EXPECT_EQ(seen.out.substr(0, std::string(kTitle).size()), kTitle) << seen.out;
        EXPECT_NE(seen.out.find("Art\xC3\xAFst"), std::string::npos) << seen.out;
        EXPECT_NE(seen.out.find(" 1 "), std::string::npos) << seen.out;  // one picture
        if (std::string(extension) == ".mp3") {
            EXPECT_NE(seen.out.find("3/12"), std::string::npos) << seen.out;
            EXPECT_NE(seen.out.find("2.3.0"), std::string::npos) << seen.out;
        }
        // And our own reading of it, again opened from the file.
        zimra::P<filetag::IFileTag> again = filetag::CFileTagFactory::getInstance()->createFileTag(uriOf(file));
        EXPECT_EQ(utf8(again->getTitle()), kTitle);
        EXPECT_EQ(utf8(again->getAlbumArtist()), "Various");
        EXPECT_EQ(utf8(again->getComposer()), "Composer");
        EXPECT_TRUE(again->isCompilation());
        auto* pictures = zimra::cast<filetag::ICoverArtFileTag>(again.get());
        ASSERT_EQ(pictures->getCoverArtCount(), 1);
        zimra::P<filetag::ICoverArt> picture = pictures->getCoverArt(0);
        EXPECT_EQ(utf8(picture->getMimeType()->toString()), "image/png");
        EXPECT_EQ(picture->getDataSize(), cover->getSize());
        EXPECT_FALSE(pictures->getCoverArt(1));
        EXPECT_FALSE(pictures->getCoverArt(-1));
    }
}

TEST(FileTags, CopyingKeepsPicturesAlsoOntoItself) {
    auto dir = kiln::test::makeTempDir();
    zimra::P<zimra::IMemoryBlock> cover = pngPicture(dir);
    const std::filesystem::path mp3 = makeAudio(dir, ".mp3");
    const std::filesystem::path flac = makeAudio(dir, ".flac");
    auto factory = filetag::CFileTagFactory::getInstance();
    zimra::P<filetag::IFileTag> source = factory->createFileTag(uriOf(mp3));
    writeFields(*source);
    auto* pictures = zimra::cast<filetag::ICoverArtFileTag>(source.get());
    pictures->addCoverArt(cover, zimra::CMimeType(zimra::String("image/png")), 0);
    pictures->addCoverArt(cover, zimra::CMimeType(zimra::String("image/png")), 1);
    source->copyFrom(source);
    ASSERT_EQ(pictures->getCoverArtCount(), 2);
    EXPECT_EQ(pictures->getCoverArt(1)->getType(), 1);
    EXPECT_EQ(utf8(source->getTitle()), kTitle);

    zimra::P<filetag::IFileTag> target = factory->createFileTag(uriOf(flac));
    target->copyFrom(source);
    ASSERT_TRUE(target->save());
    zimra::P<filetag::IFileTag> copied = factory->createFileTag(uriOf(flac));
    EXPECT_EQ(utf8(copied->getTitle()), kTitle);
    EXPECT_EQ(utf8(copied->getTrack()), "3/12");
    EXPECT_EQ(zimra::cast<filetag::ICoverArtFileTag>(copied.get())->getCoverArtCount(), 2);
    kiln::test::ToolResult flacTags = kiln::test::runTool({"metaflac", "--export-tags-to=-", flac.string()});
    ASSERT_TRUE(flacTags.ok()) << flacTags.err;
    EXPECT_NE(flacTags.out.find(std::string("TITLE=") + kTitle), std::string::npos) << flacTags.out;
}

TEST(FileTags, FailedSavesAreReported) {
    auto dir = kiln::test::makeTempDir();
    // Files that are no audio of their kind. TagLib takes any bytes for MP3, WAV and APE and tags them; the
    // others it refuses: their tags read empty, take nothing and refuse to save. None may crash.
    const struct {
        const char* extension;
        bool refused;
    } cases[] = {{".flac", true}, {".wma", true}, {".ogg", true}, {".oga", true}, {".opus", true},
                 {".m4a", true},  {".mp3", false}, {".wav", false}, {".ape", false}};
    for (const auto& c : cases) {
        const std::filesystem::path broken = dir / (std::string("broken") + c.extension);
        kiln::test::writeFile(broken, "not audio at all", 16);
        zimra::P<filetag::IFileTag> tag = filetag::CFileTagFactory::getInstance()->createFileTag(uriOf(broken));
        ASSERT_TRUE(tag) << c.extension;
        tag->setTitle(str("x"));
        EXPECT_EQ(utf8(tag->getTitle()), c.refused ? "" : "x") << c.extension;
        tag->getProperties();
        if (auto* pictures = zimra::cast<filetag::ICoverArtFileTag>(tag.get())) {
            pictures->addCoverArt(zimra::create<zimra::CMemoryBlock>(4, "\x89PNG"),
                                  zimra::CMimeType(zimra::String("image/png")), 0);
            if (c.refused) {
                EXPECT_EQ(pictures->getCoverArtCount(), 0) << c.extension;
            }
        }
        if (c.refused) {
            EXPECT_FALSE(tag->save()) << c.extension;
        }
        tag->close();
        EXPECT_FALSE(tag->save()) << c.extension;
    }
}

TEST(CoverArt, DetectsAndRepairsPictureTypes) {
    const struct {
        std::vector<unsigned char> bytes;
        const char* type;
    } cases[] = {
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1}, "image/jpeg"},
        {{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 1}, ""},
        {{0x89, 'P', 'N', 'G', 0x0D}, "image/png"},
        {{'B', 'M', 1}, "image/bmp"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "image/gif"},
        {{'G', 'I', 'F'}, ""},
    };
    for (const auto& c : cases) {
        zimra::P<zimra::CMimeType> type = filetag::detectImageMimeType(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(type ? utf8(type->toString()) : "", c.type) << c.type;
    }
    EXPECT_EQ(filetag::toLibraryPictureType(2), 0);
    EXPECT_EQ(filetag::toLibraryPictureType(21), 0);
    EXPECT_EQ(filetag::fromLibraryPictureType(0), 2);
    EXPECT_EQ(filetag::fromLibraryPictureType(3), 0);
    EXPECT_EQ(utf8(filetag::repairedMimeType(str("JPG"), cases[2].bytes.data(), cases[2].bytes.size())), "image/png");
    EXPECT_EQ(utf8(filetag::repairedMimeType(str(""), nullptr, 0)), "image/jpeg");
}
