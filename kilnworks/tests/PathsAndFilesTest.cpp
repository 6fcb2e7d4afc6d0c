// Paths and file URIs, special folders, and the guarded file operations with their report entries.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "FakeApp.h"
#include "klndsk/FileChecks.h"
#include "klndsk/PathHelpers.h"
#include "klndsk/TextConversion.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

std::string u8(const std::u16string& text) { return WideToUtf8(text); }
std::u16string w(const std::string& text) { return Utf8ToWide(text); }

zimra::CURI uriOf(const fs::path& path) {
    return zimra::CURI(*zimra::get<zimra::IPathes>()->pathToURI(StringFromCString(w(path.string()))));
}

TEST(PathHelpers, ClassifiesAndConvertsPathsAndFileUris) {
    const struct {
        const char* text;
        bool isPath;
    } kinds[] = {{"/home/user/a.txt", true}, {"relative/x", true}, {"file:///x", true}, {"FILE:/x", true},
                 {"a:b/c", false},           {"wpd://device/1", false}, {"shellid:/x", false}, {"./x:y", true}};
    for (const auto& k : kinds)
        EXPECT_EQ(IsFileSystemPath(w(k.text)), k.isPath) << k.text;

    EXPECT_EQ(u8(PathToFileUri(u"/a b/c.txt")), "file:///a b/c.txt");
    EXPECT_EQ(u8(PathToFileUri(u"a/b")), "a/b");
    EXPECT_EQ(u8(PathToFileUri(u"/")), "/");
    const struct {
        const char* uri;
        const char* path;
    } back[] = {{"file:///a b/c", "/a b/c"}, {"FILE:///D/x", "/D/x"}, {"file://localhost/srv", "/srv"},
                {"file://server/share/x", "//server/share/x"}, {"file:/single", "/single"}, {"http://x/y", "http://x/y"},
                {"/plain", "/plain"}};
    for (const auto& b : back) {
        EXPECT_EQ(u8(FileUriToPath(w(b.uri))), b.path) << b.uri;
        EXPECT_EQ(FileUriToPathA(b.uri), b.path) << b.uri;
    }
    EXPECT_EQ(u8(FileUriToPath(PathToFileUri(u"/x/\u00E4 y"))), "/x/\xC3\xA4 y");
}

TEST(PathHelpers, CompletesPathsAndTakesThemApart) {
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(u8(MakeFullPath(u"a/./b/../c")), cwd + "/a/c");
    EXPECT_EQ(u8(MakeFullPath(u"/x/../y/")), "/y/");
    EXPECT_EQ(u8(MakeFullPath(u"wpd://dev/1")), "wpd://dev/1");
    EXPECT_EQ(u8(MakeFullPath(u"/../..")), "/");

    std::u16string folder, name;
    SplitPathAtLastSeparator(u"/a/b.c/d.txt", folder, name);
    EXPECT_EQ(u8(folder) + "|" + u8(name), "/a/b.c/|d.txt");
    SplitPathAtLastSeparator(u"plain", folder, name);
    EXPECT_EQ(u8(folder) + "|" + u8(name), "|plain");
    EXPECT_EQ(u8(StripTrailingSeparator(u"/a/")), "/a");
    EXPECT_EQ(u8(StripTrailingSeparator(u"/a")), "/a");
    EXPECT_EQ(u8(GetFileNameExtension(u"/dir.d/file")), "");
    EXPECT_EQ(u8(GetExtensionOfPath(u"/dir.d/file")), ".d/file");
    EXPECT_EQ(u8(GetFileNameExtension(u"/dir/file.tar.gz")), ".gz");
}

TEST(PathHelpers, VolumeRootsAreTheMountPointsFindmntReports) {
    KILN_REQUIRE_TOOL("findmnt");
    // In a chroot or some containers the root is not a mount point, and findmnt finds none for a path.
    if (!kiln::test::findmntTargets().count("/"))
        GTEST_SKIP() << "findmnt lists no mount point at / here (a chroot or container), so volume roots cannot be "
                        "checked";
    const fs::path deep = kiln::test::makeTempDir("volume") / "sub";
    fs::create_directories(deep);
    for (const fs::path& path : {deep, deep / "missing" / "file", fs::path("/")}) {
        const kiln::test::ToolResult mount = kiln::test::runTool({"findmnt", "-n", "-o", "TARGET", "-T", (path.has_filename() && !fs::exists(path) ? deep : path).string()});
        ASSERT_TRUE(mount.ok()) << mount.err;
        std::string expected = mount.out.substr(0, mount.out.find('\n'));
        if (expected.back() != '/')
            expected += '/';
        EXPECT_EQ(u8(GetVolumeRootPath(w(path.string()))), expected) << path;
    }
}

TEST(PathHelpers, SpecialFoldersAreTheUsersXdgFolders) {
    const fs::path home = kiln::test::currentHome().home();
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(config);
    kiln::test::writeText(fs::path(config) / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    EXPECT_EQ(u8(GetSpecialFolderPath(13, false)), (home / "Musik").string() + "/");
    EXPECT_EQ(u8(GetSpecialFolderPath(13, true)), (home / "Musik").string());
    EXPECT_EQ(u8(GetSpecialFolderPath(40, false)), home.string() + "/");
    EXPECT_EQ(u8(GetSpecialFolderPath(26, false)), config + "/");
    EXPECT_EQ(u8(GetSpecialFolderPath(999, false)), "");
    EXPECT_FALSE(GetSpecialFolderIdList(999));
    zimra::P<zimra::posix::CItemIDList> music = GetSpecialFolderIdList(13);
    ASSERT_TRUE(music);
    EXPECT_EQ(u8(PathFromIdList(*music)), (home / "Musik").string());
}

TEST(FileChecks, DirectQuestions) {
    const fs::path dir = kiln::test::makeTempDir("checks");
    kiln::test::writeText(dir / "file", "x");
    EXPECT_TRUE(FileOrFolderExists(w((dir / "file").string())));
    EXPECT_TRUE(FileOrFolderExists(w(dir.string())));
    EXPECT_FALSE(FileOrFolderExists(w((dir / "none").string())));
    EXPECT_TRUE(IsDirectory(w(dir.string())));
    EXPECT_FALSE(IsDirectory(w((dir / "file").string())));
    EXPECT_GT(GetFreeDiskBytes(w(dir.string())), 0u);
    EXPECT_EQ(GetFreeDiskBytes(u"/no/such/volume/here"), 0u);
}

TEST(FileChecks, EnsuringAFolderTellsWhetherItIsThereAfterwards) {
    test::FakeApp app;
    const fs::path dir = kiln::test::makeTempDir("ensure");
    EXPECT_TRUE(EnsureDirectoryExists(w((dir / "a" / "b").string())));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    // A file in the way: the folder cannot be made, and the answer says so.
    kiln::test::writeText(dir / "blocker", "x");
    EXPECT_FALSE(EnsureDirectoryExists(w((dir / "blocker" / "sub").string())));
    EXPECT_FALSE(EnsureFolderExists(uriOf(dir / "blocker" / "sub2")));
    EXPECT_TRUE(EnsureFolderExists(uriOf(dir / "c")));
    EXPECT_TRUE(FolderExists(uriOf(dir / "c")));
    EXPECT_FALSE(FolderExists(uriOf(dir / "nothing")));
}

TEST(FileChecks, GuardedOperationsReportFailuresInsteadOfThrowing) {
    test::FakeApp app;
    const fs::path dir = kiln::test::makeTempDir("guarded");
    kiln::test::writeText(dir / "source", "new");
    kiln::test::writeText(dir / "target", "old");
    const std::string before = app.report.ToString();
    CopyFileIfExists(uriOf(dir / "source"), uriOf(dir / "target"), false);
    EXPECT_EQ(kiln::test::readText(dir / "target"), "old");
    const std::string after = app.report.ToString();
    EXPECT_NE(after.find("ZIMRAEXCEPTION"), std::string::npos);
    EXPECT_EQ(before.find("ZIMRAEXCEPTION"), std::string::npos);
    CopyFileIfExists(uriOf(dir / "missing"), uriOf(dir / "target2"), true);
    EXPECT_FALSE(fs::exists(dir / "target2"));
    CopyFileIfExists(uriOf(dir / "source"), uriOf(dir / "target"), true);
    EXPECT_EQ(kiln::test::readText(dir / "target"), "new");

    DeleteFileIfExists(uriOf(dir / "source"));
    EXPECT_FALSE(fs::exists(dir / "source"));
    DeleteFileIfExists(uriOf(dir / "source"));
    EXPECT_FALSE(DeleteFolderIfExists(uriOf(dir / "no-folder")));
    fs::create_directories(dir / "empty");
    EXPECT_TRUE(DeleteFolderIfExists(uriOf(dir / "empty")));
    EXPECT_FALSE(fs::exists(dir / "empty"));
}

TEST(FileChecks, WritableFolderCheck) {
    const fs::path dir = kiln::test::makeTempDir("writable");
    kiln::test::writeText(dir / "file", "x");
    EXPECT_EQ(CheckFolderWritable(w((dir / "missing").string())), -1);
    EXPECT_EQ(CheckFolderWritable(w((dir / "file").string())), -2);
    EXPECT_EQ(CheckFolderWritable(w(dir.string())), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    bool mounted = false;
    if (::geteuid() == 0) {
        // The administrator writes through permission bits; a read-only file system stops him too.
        mounted = ::mount("tmpfs", locked.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        if (!mounted)
            GTEST_SKIP() << "cannot mount a read-only tmpfs: " << std::strerror(errno);
    } else {
        ::chmod(locked.c_str(), 0555);
    }
    EXPECT_EQ(CheckFolderWritable(w(locked.string())), -4);
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 0);
    if (mounted)
        ::umount(locked.c_str());
    else
        ::chmod(locked.c_str(), 0755);
}

}  // namespace
