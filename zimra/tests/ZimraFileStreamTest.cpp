// The chunk-file stream over files of the stream manager, and language files loaded by their path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CException.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CLanguageResourceReader.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/chf/CChunkFileError.h"
#include "zimra/chf/CZimraFileStream.h"
#include "zimra/posix/CDiskIOStream.h"

using chf::CZimraFileStream;
using zimra::String;
namespace fs = std::filesystem;

namespace {

String pathText(const fs::path& path) {
    return zimra::fromUTF8(path.c_str());
}

std::u16string wide(const String& text) {
    const String units = zimra::toWCharEncoded(text);
    return std::u16string(reinterpret_cast<const char16_t*>(units->getData()),
                          static_cast<std::size_t>(units->getByteLength()) / 2);
}

// Gives the one reference back however the test leaves.
struct Opened {
    explicit Opened(CZimraFileStream* stream) : stream(stream) {}
    ~Opened() { stream->release(); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    CZimraFileStream* operator->() const { return stream; }
    CZimraFileStream* stream;
};

std::string readAll(CZimraFileStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.getSize() - stream.getPosition()), '\0');
    stream.read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// True when nobody holds the file any more: an exclusive read open that does not wait succeeds.
bool isReleased(const fs::path& path) {
    try {
        zimra::create<zimra::posix::CDiskIOStream>(zimra::CURI(zimra::String("file"), pathText(path), String(),
                                                                String(), String(), String(), String()),
                                                   0, 1, zimra::posix::CDiskIOStream::accessRead, false);
        return true;
    } catch (const zimra::CException&) {
        return false;
    }
}

}  // namespace

TEST(CZimraFileStream, ReadsSeeksAndSizesAFileAndRefusesToChangeItInReadMode) {
    const fs::path file = kiln::test::makeTempDir() / "bytes.bin";
    kiln::test::writeText(file, "0123456789");
    Opened stream(new CZimraFileStream(pathText(file), CZimraFileStream::kRead));
    EXPECT_EQ(stream->getSize(), 10u);
    stream->seek(6);
    char buffer[8] = {};
    stream->read(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "678");
    EXPECT_EQ(stream->getPosition(), 9u);
    EXPECT_THROW(stream->read(buffer, 2), zimra::CEndOfStreamError);
    EXPECT_THROW(stream->read(buffer, -1), chf::CChunkFileError);
    EXPECT_THROW(stream->seek(UINT64_MAX), chf::CChunkFileError);

    stream->seek(0);
    EXPECT_THROW(stream->write("x", 1), chf::CChunkFileError);
    EXPECT_THROW(stream->extend(20), chf::CChunkFileError);
    EXPECT_THROW(stream->setSize(2), chf::CChunkFileError);
    EXPECT_EQ(kiln::test::readText(file), "0123456789");
}

TEST(CZimraFileStream, ReadWriteModeCreatesTheFileAndExtendsItWithZeros) {
    const fs::path file = kiln::test::makeTempDir() / "new.bin";
    {
        Opened stream(new CZimraFileStream(pathText(file), CZimraFileStream::kReadWrite));
        stream->write("abc", 3);
        stream->extend(6);
        EXPECT_EQ(stream->getPosition(), 3u);
        stream->insert(2);  // the block moves of the library on a real file
        stream->write("XY", 2);
        EXPECT_THROW(stream->setSize(1), chf::CChunkFileError);
    }
    EXPECT_EQ(kiln::test::readText(file), std::string("abcXY\0\0\0", 8));
    EXPECT_TRUE(isReleased(file));
}

TEST(CZimraFileStream, SettingTheSizeGrowsWithZerosAndKeepsThePosition) {
    const fs::path file = kiln::test::makeTempDir() / "grow.bin";
    {
        Opened stream(new CZimraFileStream(pathText(file), CZimraFileStream::kReadWrite));
        stream->write("abcd", 4);
        stream->seek(1);
        stream->setSize(4);  // the current size: nothing is written
        EXPECT_EQ(stream->getPosition(), 1u);
        stream->setSize(14);
        EXPECT_EQ(stream->getPosition(), 1u);
        EXPECT_EQ(stream->getSize(), 14u);
        // Growing past one piece of the zero buffer.
        stream->setSize(200000);
        EXPECT_EQ(stream->getSize(), 200000u);
    }
    const std::string bytes = kiln::test::readText(file);
    ASSERT_EQ(bytes.size(), 200000u);
    EXPECT_EQ(bytes.substr(0, 4), "abcd");
    EXPECT_EQ(bytes.find_first_not_of('\0', 4), std::string::npos);
}

TEST(CZimraFileStream, PathsAreTakenLiterallyNotAsURIText) {
    const fs::path dir = kiln::test::makeTempDir();
    // "%41" would decode to "A" and "#" or "?" would end the path if the text were read as a URI.
    const char* const names[] = {"%41 #1?.txt", "A #1?.txt", "n\xC3\xA4me with space", "semi;colon:x"};
    for (const char* name : names)
        kiln::test::writeText(dir / name, name);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Opened stream(new CZimraFileStream(pathText(dir / name), CZimraFileStream::kRead));
        EXPECT_EQ(readAll(*stream.stream), name);
    }
    // A relative path is taken from the working folder.
    const fs::path relative = fs::relative(dir / names[0]);
    ASSERT_TRUE(relative.is_relative());
    Opened stream(new CZimraFileStream(pathText(relative), CZimraFileStream::kRead));
    EXPECT_EQ(readAll(*stream.stream), names[0]);
}

TEST(CZimraFileStream, OpeningErrorsAreTheStreamManagersOwn) {
    const fs::path dir = kiln::test::makeTempDir();
    const fs::path missing = dir / "missing.crvlang";
    try {
        new CZimraFileStream(pathText(missing), CZimraFileStream::kRead);
        FAIL() << "opened";
    } catch (const zimra::CFileNotFoundError& error) {
        EXPECT_NE(wide(error.getMessage()).find(u"missing.crvlang"), std::u16string::npos);
    }
    EXPECT_THROW(new CZimraFileStream(pathText(missing), 3), zimra::CInvalidArgError);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(LanguageResourceReader, LoadsALanguageFileByItsPathAndLetsItGo) {
    const fs::path folder = kiln::test::makeTempDir("crvlang");
    const std::string description = R"({"files": {
        "de.crvlang": {"chunks": [
            {"id": "lang", "items": [{"text": "de-DE"}, {"text": "Deutsch"}, {"text": "German"}]},
            {"id": "cmnt", "items": [{"text": "by path"}]},
            {"id": "STMP", "chunks": [{"id": "data", "items": [{"entries": [
                ["CWriteStatusDlg.Log.BackingUp", "Sichern", "s2", "s3"],
                ["CMainPage.Title", "Titel", null, ""]]}]}]}]},
        "broken.crvlang": {"chunks": [{"id": "vers", "items": [{"hex": "0100"}]}]}}})";
    const auto written = kiln::test::runTool(
        {"python3", KILN_SOURCE_DIR "/zimra/tests/make_crvlang.py", folder.string()}, description);
    ASSERT_TRUE(written.ok()) << written.out << written.err;
    const fs::path file = folder / "de.crvlang";

    zimra::CLanguageResourceReader header;
    header.loadHeader(pathText(file));
    EXPECT_EQ(wide(header.getLanguageTag()), u"de-DE");
    EXPECT_EQ(wide(header.getComment()), u"by path");
    EXPECT_EQ(header.getEntryCount(), 0u);

    zimra::CLanguageResourceReader reader;
    reader.load(pathText(file));
    EXPECT_EQ(wide(reader.getLanguageText1()), u"Deutsch");
    EXPECT_EQ(reader.getEntryCount(), 2u);
    std::vector<std::u16string> keys;
    reader.resetEntries();
    while (reader.nextEntry())
        keys.push_back(wide(reader.getEntryKey()) + u"=" + wide(reader.getEntryText()));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"CMainPage.Title=Titel", u"CWriteStatusDlg.Log.BackingUp=Sichern"}));
    EXPECT_TRUE(isReleased(file));

    // Failures leave the loaded content and release the file.
    EXPECT_THROW(reader.load(pathText(folder / "missing.crvlang")), zimra::CFileNotFoundError);
    EXPECT_THROW(reader.loadHeader(pathText(folder / "broken.crvlang")), chf::CChunkFileError);
    EXPECT_TRUE(isReleased(folder / "broken.crvlang"));
    EXPECT_EQ(wide(reader.getLanguageTag()), u"de-DE");
    EXPECT_EQ(reader.getEntryCount(), 2u);
}
