// Tests of the language-file reader against ".crvlang" files written by an independent script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CLanguageResourceReader.h"
#include "zimra/StringConversion.h"
#include "zimra/chf/CChunkFileError.h"
#include "zimra/chf/CMemStream.h"

namespace {

using zimra::CLanguageResourceReader;

// Runs make_crvlang.py with a JSON description; `files` mode writes several files at once.
std::filesystem::path writeLanguageFiles(const std::string& json) {
    const auto folder = kiln::test::makeTempDir("crvlang");
    const auto result = kiln::test::runTool(
        {"python3", KILN_SOURCE_DIR "/zimra/tests/make_crvlang.py", folder.string()}, json);
    EXPECT_TRUE(result.ok()) << result.out << result.err;
    return folder;
}

enum class Part { Header, Everything };

void loadFile(CLanguageResourceReader& reader, const std::filesystem::path& path, Part part = Part::Everything) {
    const auto bytes = kiln::test::readFile(path);
    auto* stream = new chf::CMemStream();
    struct Release {
        chf::CMemStream* stream;
        ~Release() { stream->release(); }
    } release{stream};
    stream->write(bytes.data(), static_cast<int>(bytes.size()));
    stream->seek(0);
    if (part == Part::Header)
        reader.loadHeader(stream);
    else
        reader.load(stream);
}

CLanguageResourceReader loadOne(const std::string& description, Part part = Part::Everything) {
    const auto folder = writeLanguageFiles(R"({"files": {"one.crvlang": )" + description + "}}");
    CLanguageResourceReader reader;
    loadFile(reader, folder / "one.crvlang", part);
    return reader;
}

std::u16string wide(const zimra::String& text) {
    const zimra::String units = zimra::toWCharEncoded(text);
    return std::u16string(reinterpret_cast<const char16_t*>(units->getData()),
                          static_cast<std::size_t>(units->getByteLength()) / 2);
}

std::vector<std::u16string> wide(const std::vector<zimra::String>& texts) {
    std::vector<std::u16string> out;
    for (const zimra::String& text : texts)
        out.push_back(wide(text));
    return out;
}

std::string utf8(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text)
        out += unit < 0x80 ? std::string(1, static_cast<char>(unit)) : "\\u" + std::to_string(unit);
    return out;
}

// (key, text) of every entry the cursor visits, in its order.
std::vector<std::pair<std::string, std::string>> visitEntries(CLanguageResourceReader& reader) {
    std::vector<std::pair<std::string, std::string>> seen;
    reader.resetEntries();
    while (reader.nextEntry())
        seen.emplace_back(utf8(wide(reader.getEntryKey())), utf8(wide(reader.getEntryText())));
    EXPECT_FALSE(reader.nextEntry());
    return seen;
}

const char* const kFullFile = R"({"chunks": [
    {"id": "RSID", "items": [{"text": "kilnworks"}]},
    {"id": "lang", "items": [{"text": "x-klingon-de"}, {"text": "Klingonisch \u00fc"}, {"text": "tlhIngan Hol \ud83d\ude00"}]},
    {"id": "apid", "items": [{"text": "kilnworks27"}, {"text": "Kiln Works"}]},
    {"id": "cmnt", "items": [{"text": "for testing"}]},
    {"id": "xdid", "items": [{"u32": 2}, {"text": "CRV_LANG_AUTHOR"}, {"text": "Kor"}, {"text": "other"}, {"text": "x"}]},
    {"id": "vers", "items": [{"u32": 27}]},
    {"id": "STMP", "chunks": [
        {"id": "lang", "items": [{"text": "de-DE"}, {"text": null}, {"text": null}]},
        {"id": "data", "items": [{"entries": [["CWriteStatusDlg.Log.BackingUp", "Sichern", "second", "third"]]}]}
    ]}
]})";

TEST(LanguageResourceReader, ReadsTheHeaderAndTablesOfAFileWrittenByAnIndependentScript) {
    CLanguageResourceReader reader = loadOne(kFullFile);
    EXPECT_EQ(wide(reader.getLanguageTag()), u"x-klingon-de");
    EXPECT_EQ(wide(reader.getLanguageTagParts()), (std::vector<std::u16string>{u"x-klingon", u"de"}));
    EXPECT_EQ(wide(reader.getLanguageText1()), u"Klingonisch \u00fc");
    EXPECT_EQ(wide(reader.getLanguageText2()), u"tlhIngan Hol \U0001F600");
    EXPECT_EQ(wide(reader.getApplicationId()), u"kilnworks27");
    EXPECT_EQ(wide(reader.getApplicationText()), u"Kiln Works");
    EXPECT_EQ(wide(reader.getComment()), u"for testing");
    EXPECT_EQ(wide(reader.getAuthor()), u"Kor");
    EXPECT_EQ(reader.getVersion(), 27u);

    reader.resetEntries();
    ASSERT_TRUE(reader.nextEntry());
    EXPECT_EQ(wide(reader.getEntryKey()), u"CWriteStatusDlg.Log.BackingUp");
    EXPECT_EQ(wide(reader.getEntryText()), u"Sichern");
    EXPECT_EQ(wide(reader.getEntrySecondText()), u"second");
    EXPECT_EQ(wide(reader.getEntryThirdText()), u"third");
    EXPECT_FALSE(reader.nextEntry());
    EXPECT_EQ(wide(reader.getEntryKey()), u"");
}

TEST(LanguageResourceReader, LoadHeaderLeavesTheEntryTableEmpty) {
    CLanguageResourceReader reader = loadOne(kFullFile, Part::Header);
    EXPECT_EQ(wide(reader.getLanguageTag()), u"x-klingon-de");
    EXPECT_EQ(reader.getEntryCount(), 0u);
    reader.resetEntries();
    EXPECT_FALSE(reader.nextEntry());
}

TEST(LanguageResourceReader, HeaderValuesFollowTheChunksTheFileHolds) {
    struct Case {
        const char* name;
        std::string description;
        std::u16string tag, text1, text2, comment, author;
        std::vector<std::u16string> parts;
    };
    const std::vector<Case> cases = {
        {"two resource sets before the language",
         R"({"chunks": [{"id": "RSID", "items": [{"text": "a"}]}, {"id": "RSID", "items": [{"text": "b"}]},
                        {"id": "lang", "items": [{"text": "en-US"}, {"text": "English"}, {"text": "E"}]}]})",
         u"en-US", u"English", u"E", u"", u"", {u"en", u"US"}},
        {"language behind another chunk is not the file's",
         R"({"chunks": [{"id": "cmnt", "items": [{"text": "note"}]},
                        {"id": "lang", "items": [{"text": "en"}, {"text": "English"}, {"text": "E"}]}]})",
         u"", u"", u"", u"note", u"", {}},
        {"count 1 is empty, count 0 missing, last unit always the end",
         R"({"chunks": [{"id": "lang", "items": [{"text": "X-abc"}, {"text": ""}, {"u32": 3}, {"hex": "610062006300"}]}]})",
         u"X-abc", u"", u"ab", u"", u"", {u"X-abc"}},
        {"one-part tag", R"({"chunks": [{"id": "lang", "items": [{"text": "en"}, {"text": null}, {"text": null}]}]})",
         u"en", u"", u"", u"", u"", {u"en"}},
        {"later pair replaces the value",
         R"({"chunks": [{"id": "xdid", "items": [{"u32": 2}, {"text": "CRV_LANG_AUTHOR"}, {"text": "1"},
                                                  {"text": "CRV_LANG_AUTHOR"}, {"text": "2"}]}]})",
         u"", u"", u"", u"", u"2", {}},
        {"missing value removes the key",
         R"({"chunks": [{"id": "xdid", "items": [{"u32": 2}, {"text": "CRV_LANG_AUTHOR"}, {"text": "1"},
                                                  {"text": "CRV_LANG_AUTHOR"}, {"text": null}]}]})",
         u"", u"", u"", u"", u"", {}},
        {"pair without a key is skipped",
         R"({"chunks": [{"id": "xdid", "items": [{"u32": 2}, {"text": null}, {"text": "1"},
                                                  {"text": "CRV_LANG_AUTHOR"}, {"text": "me"}]}]})",
         u"", u"", u"", u"", u"me", {}},
    };
    std::string files = R"({"files": {)";
    for (std::size_t i = 0; i < cases.size(); ++i)
        files += (i ? ", \"" : "\"") + std::to_string(i) + "\": " + cases[i].description;
    const auto folder = writeLanguageFiles(files + "}}");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        CLanguageResourceReader reader;
        loadFile(reader, folder / std::to_string(i));
        EXPECT_EQ(wide(reader.getLanguageTag()), c.tag);
        EXPECT_EQ(wide(reader.getLanguageTagParts()), c.parts);
        EXPECT_EQ(wide(reader.getLanguageText1()), c.text1);
        EXPECT_EQ(wide(reader.getLanguageText2()), c.text2);
        EXPECT_EQ(wide(reader.getComment()), c.comment);
        EXPECT_EQ(wide(reader.getAuthor()), c.author);
        EXPECT_EQ(reader.getVersion(), 0u);
    }
}

TEST(LanguageResourceReader, EveryTableEntryIsKeptAndVisitedEvenWithRepeatedKeys) {
    CLanguageResourceReader reader = loadOne(R"({"chunks": [
        {"id": "STMP", "chunks": [{"id": "data", "items": [{"entries": [["k", "first", "", ""], ["ab", "x", "", ""]]}]}]},
        {"id": "cmnt", "items": [{"text": "between the tables"}]},
        {"id": "STMP", "chunks": [{"id": "RSID", "items": [{"text": "set"}]},
                                  {"id": "data", "items": [{"entries": [["k", "second", "", ""]]}]},
                                  {"id": "data", "items": [{"entries": [["ignored", "only the first data chunk counts", "", ""]]}]}]},
        {"id": "STMP", "chunks": []}
    ]})");
    EXPECT_EQ(reader.getEntryCount(), 3u);
    auto seen = visitEntries(reader);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"ab", "x"}, {"k", "first"}, {"k", "second"}}));
}

TEST(LanguageResourceReader, TableDoublesItsBucketsBeyondEightyPercentLoad) {
    for (int count : {800, 801}) {
        SCOPED_TRACE(count);
        std::string entries;
        for (int i = 0; i < count; ++i)
            entries += (i ? ", " : "") + std::string("[\"key") + std::to_string(i) + "\", \"t\", \"\", \"\"]";
        CLanguageResourceReader reader =
            loadOne(R"({"chunks": [{"id": "STMP", "chunks": [{"id": "data", "items": [{"entries": [)" + entries + "]}]}]}]}");
        EXPECT_EQ(reader.getBucketCount(), count == 800 ? 1000u : 2000u);
        auto seen = visitEntries(reader);
        std::sort(seen.begin(), seen.end());
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    }
}

TEST(LanguageResourceReader, KeysHashAsTheTableExpects) {
    const std::pair<std::u16string, std::uint32_t> cases[] = {
        {u"", 0}, {u"ab", 3323}, {u"abc", 110586}, {u"CWriteStatusDlg.Log.BackingUp", 3800280415u}};
    for (const auto& [key, hash] : cases)
        EXPECT_EQ(CLanguageResourceReader::hashKey(key), hash) << utf8(key);
}

TEST(LanguageResourceReader, DamagedFilesFailAndLeaveThePreviousContent) {
    const char* const damaged[] = {
        R"({"magic": "CRV--DIF", "chunks": [{"id": "lang", "items": [{"text": "de"}, {"text": "x"}, {"text": "y"}]}]})",
        // a text count far beyond its chunk
        R"({"chunks": [{"id": "lang", "items": [{"hex": "ffffff7f"}, {"text": "x"}]}]})",
        // a text one unit longer than its chunk
        R"({"chunks": [{"id": "cmnt", "items": [{"u32": 3}, {"hex": "61006200"}]}, {"id": "vers", "items": [{"u32": 1}]}]})",
        // a version cut short
        R"({"chunks": [{"id": "vers", "items": [{"hex": "0100"}]}]})",
        // more pairs announced than the chunk holds
        R"({"chunks": [{"id": "xdid", "items": [{"u32": 4294967295}, {"text": "a"}, {"text": "b"}]}]})",
        // more entries announced than the table holds
        R"({"chunks": [{"id": "STMP", "chunks": [{"id": "data", "items": [{"u32": 2}, {"u32": 0}, {"text": "k"},
            {"text": "t"}, {"text": "2"}, {"text": "3"}]}]}]})",
        // a string table whose sub-chunk claims more than the table
        R"({"chunks": [{"id": "STMP", "items": [{"hex": "64617461ff00000000000000"}]}]})",
    };
    std::string files = R"({"files": {"good": )" + std::string(kFullFile);
    for (std::size_t i = 0; i < std::size(damaged); ++i)
        files += ", \"" + std::to_string(i) + "\": " + damaged[i];
    const auto folder = writeLanguageFiles(files + "}}");

    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i]);
        CLanguageResourceReader reader;
        loadFile(reader, folder / "good");
        EXPECT_THROW(loadFile(reader, folder / std::to_string(i)), chf::CChunkFileError);
        EXPECT_EQ(wide(reader.getLanguageTag()), u"x-klingon-de");
        EXPECT_EQ(reader.getEntryCount(), 1u);
    }
}

TEST(LanguageResourceReader, TagComparisonsFollowTheirOwnRules) {
    struct Case {
        const char16_t* left;
        const char16_t* right;
        int lowBytes;
        int caseTable;
    };
    const Case cases[] = {
        {u"de-DE", u"DE-de", 0, 0},
        {u"de", u"de-DE", -1, -1},
        {u"de-DE", u"de", 1, 1},
        {u"", u"", 0, 0},
        {u"a", u"b", -1, -1},
        // Only the low byte counts, as a signed number: 0xE9 is below 'a' there.
        {u"\u00e9", u"a", -1, 1},
        // U+0141 has the low byte of 'A', which the first comparison does not lower.
        {u"\u0141", u"a", -1, 1},
        {u"\u00c9", u"\u00e9", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.left) + " vs " + utf8(c.right));
        EXPECT_EQ(CLanguageResourceReader::compareLowBytesIgnoringCase(c.left, c.right), c.lowBytes);
        EXPECT_EQ(CLanguageResourceReader::compareIgnoringCase(c.left, c.right), c.caseTable);
    }
}

}  // namespace
