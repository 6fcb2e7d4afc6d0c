// Path-list files: byte orders, line handling, failures, and the start list deleted only from the
// temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "klndsk/CPathnameListFile.h"
#include "klndsk/TextConversion.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CInvalidArgError.h"

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> pathsOf(const CPathnameListFile& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.getCount(); ++i)
        out.push_back(WideToUtf8(list.getAt(i)));
    return out;
}

// The list's text encoded by iconv, an encoder of its own, with the byte-order mark it writes.
fs::path encoded(const std::string& text, const char* encoding, const char* name) {
    const kiln::test::ToolResult result = kiln::test::runTool({"iconv", "-f", "UTF-8", "-t", encoding}, "\xEF\xBB\xBF" + text);
    EXPECT_TRUE(result.ok()) << result.err;
    const fs::path file = kiln::test::makeTempDir("lists") / name;
    kiln::test::writeText(file, result.out);
    return file;
}

TEST(CPathnameListFile, BothByteOrdersGiveTheSamePaths) {
    KILN_REQUIRE_TOOL("iconv");
    const std::string text = "/music/a.mp3\r\n  /music/\xC3\xA4 b.flac \r\n\r\n\t\n/video/c d/\r\n";
    const std::vector<std::string> expected = {"/music/a.mp3", "/music/\xC3\xA4 b.flac", "/video/c d/"};
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        CPathnameListFile list;
        ASSERT_TRUE(list.load(Utf8ToWide(encoded(text, encoding, encoding).string())));
        EXPECT_EQ(pathsOf(list), expected) << encoding;
    }
}

TEST(CPathnameListFile, EmptyMissingAndOutOfRange) {
    const fs::path empty = kiln::test::makeTempDir("lists") / "empty.lst";
    kiln::test::writeText(empty, "");
    CPathnameListFile list;
    EXPECT_TRUE(list.load(Utf8ToWide(empty.string())));
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_FALSE(list.load(u"/no/such/list.lst"));
    EXPECT_FALSE(list.load(Utf8ToWide(empty.parent_path().string())));  // a folder is no list
    EXPECT_THROW(list.getAt(0), zimra::CInvalidArgError);
    EXPECT_THROW(list.getAt(-1), zimra::CInvalidArgError);
    // An odd last byte is ignored.
    list.loadBytes(std::string("\xFF\xFE" "a\0b\0c", 7));
    EXPECT_EQ(pathsOf(list), std::vector<std::string>{"ab"});
}

TEST(CPathnameListFile, TheStartListIsDeletedOnlyInsideTheTemporaryFolder) {
    const fs::path temp = kiln::test::makeTempDir("kwTempPath");
    const fs::path outside = kiln::test::makeTempDir("documents");
    const std::string bytes("\xFF\xFE/\0x\0", 6);
    kiln::test::writeText(temp / "start.lst", bytes);
    kiln::test::writeText(outside / "precious.lst", bytes);
    fs::create_symlink(outside / "precious.lst", temp / "link.lst");

    CPathnameListFile fromTemp;
    EXPECT_TRUE(fromTemp.loadStartList(Utf8ToWide((temp / "start.lst").string()), Utf8ToWide(temp.string())));
    EXPECT_EQ(pathsOf(fromTemp), std::vector<std::string>{"/x"});
    EXPECT_FALSE(fs::exists(temp / "start.lst"));

    CPathnameListFile fromElsewhere;
    EXPECT_TRUE(fromElsewhere.loadStartList(Utf8ToWide((outside / "precious.lst").string()), Utf8ToWide(temp.string())));
    EXPECT_TRUE(fs::exists(outside / "precious.lst"));
    CPathnameListFile throughLink;
    throughLink.loadStartList(Utf8ToWide((temp / "link.lst").string()), Utf8ToWide(temp.string()));
    EXPECT_TRUE(fs::exists(outside / "precious.lst"));
    CPathnameListFile escaping;
    escaping.loadStartList(Utf8ToWide((temp / ".." / fs::path(outside).filename() / "precious.lst").string()),
                           Utf8ToWide(temp.string()));
    EXPECT_TRUE(fs::exists(outside / "precious.lst"));
}

}  // namespace
