// Tests of the local file system on real files in a temporary folder: copies, deletes, folders, listings,
// file objects, volumes, the mount table and volume listeners.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CCopyCancelledError.h"
#include "zimra/CError.h"
#include "zimra/Create.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidVolumeIDError.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CURI.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/IVariant.h"
#include "zimra/posix/CFileInformation.h"
#include "zimra/posix/CFileSystem.h"
#include "zimra/posix/CFileSystemFileObject.h"
#include "zimra/posix/CFileSystemFolderCursor.h"
#include "zimra/posix/CFileSystemVolume.h"
#include "zimra/FileObjectFacts.h"
#include "zimra/posix/CPathes.h"
#include "zimra/posix/CVolumeManager.h"

using namespace zimra;
using namespace zimra::posix;
using valuetest::str;
using valuetest::utf8;
namespace fs = std::filesystem;

namespace {

P<IURI> fileURI(const fs::path& path, bool folder = false) {
    return create<CURI>(String("file"), str(path.string() + (folder ? "/" : "")), String(u""), String(), String(),
                        String(), String());
}

P<IURI> uri(const std::string& text) {
    return createURI(str(text));
}

std::string idAt(const IConstArray& ids, int32_t index) {
    return utf8(dynamic_cast<const IVariant&>(*ids.get(index)).toText());
}

std::string content(const fs::path& path) {
    return kiln::test::readText(path);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Progress : public CObject, public virtual ICopyFileProgessListener {
public:
    explicit Progress(int cancelAt = -1) : cancelAt(cancelAt) {}
    bool onCopyProgress(int64_t position, int64_t total) override {
        calls.emplace_back(position, total);
        return static_cast<int>(calls.size()) != cancelAt;
    }
    std::vector<std::pair<int64_t, int64_t>> calls;

private:
    int cancelAt;
};

class VolumeJournal : public CObject, public virtual IFileSystemVolumeListener {
public:
    VolumeJournal(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void onVolumeAdded(IFileSystem&, const IURI& volume) override {
        journal.push_back(name + " + " + utf8(volume.toString()));
    }
    void onVolumeRemoved(IFileSystem&, const IURI& volume) override {
        journal.push_back(name + " - " + utf8(volume.toString()));
    }

private:
    std::vector<std::string>& journal;
    std::string name;
};

// A small tmpfs of its own, for a full disk and for free-space figures nobody else changes.
class SmallDisk {
public:
    explicit SmallDisk(const char* size) : folder(kiln::test::makeTempDir("disk")) {
        const std::string options = std::string("size=") + size;
        mounted = mount("kilntest", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted)
            reason = std::string("mounting a tmpfs is not allowed here: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
    }
    fs::path folder;
    bool mounted = false;
    std::string reason;
};

}  // namespace

TEST(CFileSystem, CopiesFileWithProgressModeAndTimes) {
    const fs::path dir = kiln::test::makeTempDir("copy");
    std::string data(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 4096);
    kiln::test::writeFile(dir / "source.bin", data.data(), data.size());
    chmod((dir / "source.bin").c_str(), 0640);
    const struct timespec old[2] = {{1000000000, 0}, {1200000000, 500}};
    utimensat(AT_FDCWD, (dir / "source.bin").c_str(), old, 0);

    const P<CFileSystem> fileSystem = create<CFileSystem>();
    const P<Progress> progress = create<Progress>();
    fileSystem->copyFile(*fileURI(dir / "source.bin"), *fileURI(dir / "copy.bin"), false, progress.get());

    const kiln::test::ToolResult cmp = kiln::test::runTool({"cmp", (dir / "source.bin").string(), (dir / "copy.bin").string()});
    EXPECT_TRUE(cmp.ok()) << cmp.out << cmp.err;
    ASSERT_FALSE(progress->calls.empty());
    EXPECT_EQ(progress->calls.back(), std::make_pair(static_cast<int64_t>(data.size()), static_cast<int64_t>(data.size())));
    struct stat copied {};
    ASSERT_EQ(stat((dir / "copy.bin").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 0777, 0640u);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"copy.bin", "source.bin"}));

    // An empty source gives an empty copy.
    kiln::test::writeText(dir / "empty", "");
    fileSystem->copyFile(*fileURI(dir / "empty"), *fileURI(dir / "empty.copy"), false, nullptr);
    EXPECT_EQ(content(dir / "empty.copy"), "");
}

TEST(CFileSystem, CopyOntoExistingFileNeedsOverwrite) {
    const fs::path dir = kiln::test::makeTempDir("copy");
    kiln::test::writeText(dir / "new", "new content");
    kiln::test::writeText(dir / "old", "old");
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    try {
        fileSystem->copyFile(*fileURI(dir / "new"), *fileURI(dir / "old"), false, nullptr);
        ADD_FAILURE() << "copied onto an existing file";
    } catch (const CFileError& error) {
        const std::string expected = "Error copying file '" + utf8(fileURI(dir / "new")->toString()) + "' to '" +
                                     utf8(fileURI(dir / "old")->toString()) + "' (File exists).";
        EXPECT_EQ(utf8(error.getMessage()), expected);
    }
    EXPECT_EQ(content(dir / "old"), "old");
    fileSystem->copyFile(*fileURI(dir / "new"), *fileURI(dir / "old"), true, nullptr);
    EXPECT_EQ(content(dir / "old"), "new content");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"new", "old"}));
}

TEST(CFileSystem, FailedOrCancelledCopyLeavesDestinationAsItWas) {
    const fs::path dir = kiln::test::makeTempDir("copy");
    std::string data(5 * 1024 * 1024, 'x');
    kiln::test::writeFile(dir / "big", data.data(), data.size());
    kiln::test::writeText(dir / "target", "keep me");
    fs::create_directory(dir / "folder");
    const P<CFileSystem> fileSystem = create<CFileSystem>();

    const P<Progress> cancel = create<Progress>(2);
    EXPECT_THROW(fileSystem->copyFile(*fileURI(dir / "big"), *fileURI(dir / "target"), true, cancel.get()),
                 CCopyCancelledError);
    EXPECT_EQ(cancel->calls.size(), 2u);
    EXPECT_EQ(content(dir / "target"), "keep me");

    EXPECT_THROW(fileSystem->copyFile(*fileURI(dir / "missing"), *fileURI(dir / "target"), true, nullptr),
                 CFileNotFoundError);
    EXPECT_THROW(fileSystem->copyFile(*fileURI(dir / "big"), *fileURI(dir / "no/such/target"), true, nullptr),
                 CFileNotFoundError);
    EXPECT_THROW(fileSystem->copyFile(*fileURI(dir / "folder"), *fileURI(dir / "target"), true, nullptr), CFileError);
    EXPECT_THROW(fileSystem->copyFile(*fileURI(dir / "big"), *fileURI(dir / "folder"), true, nullptr), CFileError);
    EXPECT_THROW(fileSystem->copyFile(*fileURI(dir / "folder", true), *fileURI(dir / "target"), true, nullptr),
                 CInvalidArgError);
    EXPECT_THROW(fileSystem->copyFile(*uri("http://host/x"), *fileURI(dir / "target"), true, nullptr),
                 CMethodNotImplementedError);
    EXPECT_EQ(content(dir / "target"), "keep me");
    // No temporary file is left behind by any of them.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"big", "folder", "target"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(CFileSystem, CopyToFullDiskFailsAndLeavesDestinationAsItWas) {
    SmallDisk disk("256k");
    if (!disk.mounted)
        GTEST_SKIP() << disk.reason;
    const fs::path dir = kiln::test::makeTempDir("copy");
    std::string data(1024 * 1024, 'y');
    kiln::test::writeFile(dir / "big", data.data(), data.size());
    kiln::test::writeText(disk.folder / "target", "small and safe");
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    try {
        fileSystem->copyFile(*fileURI(dir / "big"), *fileURI(disk.folder / "target"), true, nullptr);
        ADD_FAILURE() << "a full disk took the copy";
    } catch (const CFileError& error) {
        EXPECT_NE(utf8(error.getMessage()).find("No space left on device"), std::string::npos) << error.what();
    }
    EXPECT_EQ(content(disk.folder / "target"), "small and safe");
    EXPECT_EQ(namesIn(disk.folder), std::vector<std::string>{"target"});
}

TEST(CFileSystem, FreeSpaceAndVolumeOfASmallDiskAgreeWithDf) {
    SmallDisk disk("1m");
    if (!disk.mounted)
        GTEST_SKIP() << disk.reason;
    KILN_REQUIRE_TOOL("df");
    kiln::test::writeText(disk.folder / "some", std::string(100000, 'z'));
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    const kiln::test::ToolResult df = kiln::test::runTool({"df", "-B1", "--output=avail", disk.folder.string()});
    ASSERT_TRUE(df.ok()) << df.err;
    const std::string figure = df.out.substr(df.out.find('\n') + 1);
    EXPECT_EQ(fileSystem->getFreeSpace(*fileURI(disk.folder / "some")), std::stoll(figure));

    const P<IFileSystemVolume> volume = fileSystem->getVolumeOfURI(*fileURI(disk.folder / "not-yet-there.txt"));
    CFileSystemVolume& local = dynamic_cast<CFileSystemVolume&>(*volume);
    EXPECT_EQ(utf8(local.getVolumeId()), "osfs:" + disk.folder.string());
    EXPECT_EQ(local.getFreeSpaceForUser(), std::stoll(figure));
    EXPECT_GE(local.getFreeSpace(), local.getFreeSpaceForUser());
    EXPECT_FALSE(local.isRemote());
    EXPECT_FALSE(local.isCdRom());
    const P<IConstArray> points = local.getMountPoints();
    ASSERT_EQ(points->getCount(), 1);
    EXPECT_EQ(utf8(points->get(0)->toString()), utf8(fileURI(disk.folder, true)->toString()));

    bool listed = false;
    const P<IConstArray> ids = fileSystem->getVolumes(String("file"));
    for (int32_t i = 0; i < ids->getCount(); ++i)
        listed = listed || idAt(*ids, i) == "osfs:" + disk.folder.string();
    EXPECT_TRUE(listed);
}

TEST(CFileSystem, VolumesAreMountPointsThatFindmntKnows) {
    KILN_REQUIRE_TOOL("findmnt");
    const std::set<std::string> targets = kiln::test::findmntTargets();
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    const P<IConstArray> ids = fileSystem->getVolumes(String(""));
    for (int32_t i = 0; i < ids->getCount(); ++i) {
        const std::string id = idAt(*ids, i);
        ASSERT_EQ(id.rfind("osfs:", 0), 0u) << id;
        EXPECT_TRUE(targets.count(id.substr(5))) << id;
    }
    EXPECT_EQ(fileSystem->getVolumes(String("http"))->getCount(), 0);
    EXPECT_THROW(fileSystem->getVolume(String("drive:C")), CInvalidVolumeIDError);
    EXPECT_TRUE(fileSystem->supportsVolumeID(String("osfs:/media/x")));
    EXPECT_THROW(fileSystem->getVolumeOfURI(*uri("http://host/x")), CURITypeNotSupportedError);
    // In a chroot or some containers the root is not a mount point of its own.
    if (!targets.count("/"))
        GTEST_SKIP() << "findmnt lists no mount point at / here (a chroot or container), so the volume of / "
                        "cannot be checked";
    EXPECT_GT(ids->getCount(), 0);
    EXPECT_EQ(utf8(dynamic_cast<CFileSystemVolume&>(*fileSystem->getVolumeOfURI(*uri("file:///"))).getVolumeId()),
              "osfs:/");
}

TEST(CFileSystem, TreeDeleteRemovesLinksButNeverWhatTheyPointTo) {
    const fs::path dir = kiln::test::makeTempDir("tree");
    const fs::path outside = dir / "outside";
    fs::create_directories(outside / "deep");
    kiln::test::writeText(outside / "deep" / "precious.txt", "precious");
    kiln::test::writeText(outside / "file.txt", "also precious");
    const fs::path tree = dir / "tree";
    fs::create_directories(tree / "a" / "b" / ".hidden");
    kiln::test::writeText(tree / "a" / "b" / "readonly.txt", "r");
    chmod((tree / "a" / "b" / "readonly.txt").c_str(), 0444);
    kiln::test::writeText(tree / "a" / "b" / ".hidden" / "x", "x");
    fs::create_directory_symlink(outside, tree / "link-to-folder");
    fs::create_directory_symlink(outside, tree / "a" / "b" / "deeper-link");
    fs::create_symlink(outside / "file.txt", tree / "a" / "link-to-file");
    fs::create_symlink(dir / "nowhere", tree / "dangling");

    const P<CFileSystem> fileSystem = create<CFileSystem>();
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*fileURI(tree, true), false));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(content(outside / "deep" / "precious.txt"), "precious");
    EXPECT_EQ(content(outside / "file.txt"), "also precious");
    EXPECT_FALSE(fileSystem->deleteNonEmptyFolder(*fileURI(tree, true), false));

    // The folder named may itself be a link: the link goes, the folder it points to stays.
    fs::create_directory_symlink(outside, dir / "alias");
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*fileURI(dir / "alias", true), false));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "alias")));
    EXPECT_EQ(content(outside / "deep" / "precious.txt"), "precious");
    EXPECT_THROW(fileSystem->deleteNonEmptyFolder(*fileURI(outside / "file.txt", true), false), CError);
}

TEST(CFileSystem, DeletesFilesAndEmptyFolders) {
    const fs::path dir = kiln::test::makeTempDir("delete");
    kiln::test::writeText(dir / "file", "x");
    fs::create_directories(dir / "full" / "sub");
    fs::create_directory(dir / "empty");
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    EXPECT_TRUE(fileSystem->deleteFile(*fileURI(dir / "file"), false));
    EXPECT_FALSE(fs::exists(dir / "file"));
    EXPECT_FALSE(fileSystem->deleteFile(*fileURI(dir / "file"), false));
    EXPECT_FALSE(fileSystem->deleteFile(*uri("shellid:/2f"), false));
    EXPECT_FALSE(fileSystem->deleteFile(CURI(), false));
    EXPECT_THROW(fileSystem->deleteFile(*fileURI(dir / "empty"), false), CError);
    EXPECT_TRUE(fileSystem->deleteFolder(*fileURI(dir / "empty", true), false));
    EXPECT_FALSE(fileSystem->deleteFolder(*fileURI(dir / "empty", true), false));
    try {
        fileSystem->deleteFolder(*fileURI(dir / "full", true), false);
        ADD_FAILURE() << "removed a folder that is not empty";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error deleting folder '" + (dir / "full").string() + "/' (Directory not empty).");
    }
    EXPECT_TRUE(fs::exists(dir / "full" / "sub"));
}

TEST(CFileSystem, UndoableDeletesGoToTheTrash) {
    const fs::path dir = kiln::test::makeTempDir("trash");
    kiln::test::writeText(dir / "a b.txt", "first");
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    ASSERT_TRUE(fileSystem->deleteFile(*fileURI(dir / "a b.txt"), true));
    kiln::test::writeText(dir / "a b.txt", "second");
    ASSERT_TRUE(fileSystem->deleteFile(*fileURI(dir / "a b.txt"), true));
    fs::create_directories(dir / "folder" / "inner");
    ASSERT_TRUE(fileSystem->deleteNonEmptyFolder(*fileURI(dir / "folder", true), true));
    EXPECT_FALSE(fileSystem->deleteFile(*fileURI(dir / "a b.txt"), true));
    EXPECT_FALSE(fs::exists(dir / "a b.txt"));
    EXPECT_FALSE(fs::exists(dir / "folder"));

    // The temporary folder lies on the same file system as the test's private data folder.
    const fs::path trash = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash";
    EXPECT_EQ(content(trash / "files" / "a b.txt"), "first");
    EXPECT_EQ(content(trash / "files" / "a b.txt.2"), "second");
    EXPECT_TRUE(fs::is_directory(trash / "files" / "folder" / "inner"));
    const std::string info = content(trash / "info" / "a b.txt.2.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + (dir / "a%20b.txt").string() + "\nDeletionDate=", 0), 0u) << info;
}

TEST(CFileSystem, CreatesFoldersWithTheirMissingAncestors) {
    const fs::path dir = kiln::test::makeTempDir("create");
    kiln::test::writeText(dir / "file", "x");
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    EXPECT_TRUE(fileSystem->createFolder(*fileURI(dir / "one" / "two", true), false));
    EXPECT_TRUE(fs::is_directory(dir / "one" / "two"));
    EXPECT_TRUE(fileSystem->createFolder(*fileURI(dir / "one", true), false));
    EXPECT_TRUE(fileSystem->createFolder(*uri("file:///"), false));
    try {
        fileSystem->createFolder(*fileURI(dir / "one", true), true);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error creating folder '" + utf8(fileURI(dir / "one", true)->toString()) +
                                                "' (File exists).");
    }
    try {
        fileSystem->createFolder(*fileURI(dir / "file", true), false);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_NE(utf8(error.getMessage()).find("the URI specified is not a folder"), std::string::npos);
    }
    EXPECT_THROW(fileSystem->createFolder(*fileURI(dir / "file" / "below", true), false), CError);
}

TEST(CFileSystem, CursorsListMatchingEntriesWithEscapedURIs) {
    const fs::path dir = kiln::test::makeTempDir("list");
    kiln::test::writeText(dir / "a b;c.MP3", "12345");
    kiln::test::writeText(dir / "x#1.txt", "1");
    kiln::test::writeText(dir / ".hidden.mp3", "");
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "sub" / "empty");
    const P<CFileSystem> fileSystem = create<CFileSystem>();

    std::map<std::string, std::string> seen;
    const P<IFileObjectCursor> all = fileSystem->createFolderCursor(*fileURI(dir, true), String(u""));
    while (all->moveNext())
        seen[utf8(all->getURI()->toString())] = all->isFolder() ? "folder" : std::to_string(all->getSize());
    const std::string base = utf8(fileURI(dir, true)->toString());
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{base + "a%20b%3Bc.MP3", "5"},
                                                        {base + "x%231.txt", "1"},
                                                        {base + ".hidden.mp3", "0"},
                                                        {base + "sub/", "folder"}}));
    // Each listed URI names its entry again.
    EXPECT_EQ(fileSystem->getFileObject(*uri(base + "a%20b%3Bc.MP3"))->getSize(), 5);

    std::vector<std::string> music;
    const P<IFileObjectCursor> matching = fileSystem->createFolderCursor(*fileURI(dir), String(u"*.mp3"));
    while (matching->moveNext())
        music.push_back(utf8(dynamic_cast<CFileSystemFolderCursor&>(*matching).getName()));
    std::sort(music.begin(), music.end());
    EXPECT_EQ(music, (std::vector<std::string>{".hidden.mp3", "a b;c.MP3"}));
    EXPECT_FALSE(matching->moveNext());
    EXPECT_THROW(matching->isFolder(), CError);

    P<CFileSystemFolderCursor> sub = create<CFileSystemFolderCursor>(*fileURI(dir / "sub", true), String(u".*"));
    EXPECT_FALSE(sub->moveNext());
    sub = create<CFileSystemFolderCursor>(*fileURI(dir / "sub", true), String(u""));
    ASSERT_TRUE(sub->moveNext());
    EXPECT_FALSE(sub->createFolderCursor()->moveNext());
    EXPECT_FALSE(fileSystem->createFolderCursor(*fileURI(dir / "missing", true), String(u""))->moveNext());
}

TEST(CFileSystem, FileObjectsAndInformationDescribeTheItem) {
    const fs::path dir = kiln::test::makeTempDir("objects");
    kiln::test::writeText(dir / "file.txt", "hello");
    const struct timespec times[2] = {{1000000000, 0}, {1300000000, 250000000}};
    utimensat(AT_FDCWD, (dir / "file.txt").c_str(), times, 0);
    const P<CFileSystem> fileSystem = create<CFileSystem>();

    const P<IFileObject> file = fileSystem->getFileObject(*fileURI(dir / "file.txt"));
    EXPECT_TRUE(file->isFile());
    EXPECT_EQ(file->getSize(), 5);
    // 2011-03-13 07:06:40.25 UTC in microseconds since 1900.
    EXPECT_EQ(file->getLastWriteTime(), (1300000000LL + 2208988800LL) * 1000000LL + 250000);
    EXPECT_EQ(file->getLastAccessTime(), (1000000000LL + 2208988800LL) * 1000000LL);
    const P<IFileObject> folder = fileSystem->getFileObject(*fileURI(dir, true));
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(utf8(dynamic_cast<CFileSystemFileObject&>(*folder).getName()), dir.filename().string());
    EXPECT_THROW(fileSystem->getFileObject(*fileURI(dir / "missing")), CFileNotFoundError);

    const P<IFileInformation> information = fileSystem->getFileInformation(*fileURI(dir / "file.txt"));
    CFileInformation& details = dynamic_cast<CFileInformation&>(*information);
    EXPECT_EQ(details.getSize(), 5);
    EXPECT_FALSE(details.hasFileVersion());
    EXPECT_EQ(details.getFileTimes()->getLastWriteTimestamp(), (1300000000LL + 2208988800LL) * 1000LL + 250);
    EXPECT_THROW(fileSystem->getFileInformation(*fileURI(dir / "missing")), CFileNotFoundError);
}

TEST(CFileSystem, ShellidURIsReachTheSameFiles) {
    const fs::path dir = kiln::test::makeTempDir("shell");
    kiln::test::writeText(dir / "f.txt", "abc");
    const P<CFileSystem> fileSystem = create<CFileSystem>();
    const P<IConstArray> chain = fileSystem->getPathChain(*fileURI(dir / "f.txt"));
    ASSERT_GE(chain->getCount(), 3);
    EXPECT_EQ(utf8(chain->get(0)->toString()), "shellid:/");
    EXPECT_EQ(utf8(chain->get(1)->toString()), "file:///");
    EXPECT_EQ(utf8(chain->get(chain->getCount() - 1)->toString()), utf8(fileURI(dir / "f.txt")->toString()));
    EXPECT_EQ(utf8(chain->get(chain->getCount() - 2)->toString()), utf8(fileURI(dir, true)->toString()));

    const P<IConstArray> roots = fileSystem->getRoots();
    ASSERT_EQ(roots->getCount(), 1);
    EXPECT_EQ(utf8(roots->get(0)->toString()), "shellid:/");

    std::string shellid = "shellid:/2f";
    for (const auto& part : dir.relative_path()) {
        shellid += "/";
        for (unsigned char c : part.string()) {
            static const char kHex[] = "0123456789abcdef";
            shellid += kHex[c >> 4];
            shellid += kHex[c & 15];
        }
    }
    EXPECT_TRUE(fileSystem->isShellURI(*uri(shellid + "/")));
    EXPECT_FALSE(fileSystem->isShellURI(*fileURI(dir)));
    EXPECT_TRUE(fileSystem->getFileObject(*uri(shellid + "/"))->isFolder());
    const P<IFileObjectCursor> cursor = fileSystem->createShellFolderCursor(*uri(shellid + "/"));
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getSize(), 3);
    EXPECT_THROW(fileSystem->getPathChain(*uri("http://host/")), CURITypeNotSupportedError);
}

TEST(CVolumeManager, ReadsMountTablesWithEscapesAndSkipsBrokenLines) {
    const std::vector<CVolumeManager::MountEntry> mounts =
        CVolumeManager::parseMountInfo(kiln::test::readText(kiln::test::fixture("fs/mountinfo-after.txt")));
    ASSERT_EQ(mounts.size(), 10u);
    const CVolumeManager::MountEntry& disc = mounts[8];
    EXPECT_EQ(disc.mountPoint, "/run/media/ann/KILN DISC\\x");
    EXPECT_EQ(disc.fsType, "iso9660");
    EXPECT_EQ(disc.source, "/dev/sr0");
    EXPECT_EQ(disc.major, 11u);
    EXPECT_EQ(disc.mountId, 50);
    EXPECT_EQ(mounts[7].source, "server:/export/home");

    std::vector<std::string> volumes;
    for (const CVolumeManager::MountEntry& entry : mounts) {
        if (CVolumeManager::isVolume(entry))
            volumes.push_back(entry.mountPoint);
    }
    EXPECT_EQ(volumes, (std::vector<std::string>{"/", "/boot/efi", "/home/ann/net", "/run/media/ann/KILN DISC\\x",
                                                 "/mnt/usb"}));
    EXPECT_EQ(CVolumeManager::mountPointOf(mounts, "/boot/efi/EFI/x"), "/boot/efi");
    EXPECT_EQ(CVolumeManager::mountPointOf(mounts, "/boot/efix"), "/");
    EXPECT_EQ(CVolumeManager::unescapeMountField("a\\040b\\011c\\134\\12\\0009"), "a b\tc\\\\12\\0009");

    // Truncated and damaged tables never give entries with missing fields.
    const std::string table = kiln::test::readText(kiln::test::fixture("fs/mountinfo-before.txt"));
    for (size_t cut = 0; cut < table.size(); cut += 7) {
        for (const CVolumeManager::MountEntry& entry : CVolumeManager::parseMountInfo(table.substr(0, cut)))
            EXPECT_FALSE(entry.mountPoint.empty() || entry.fsType.empty());
    }
}

TEST(CFileSystem, VolumeListenersHearOfMountsThatComeAndGo) {
    const fs::path table = kiln::test::makeTempDir("mounts") / "mountinfo";
    fs::copy_file(kiln::test::fixture("fs/mountinfo-before.txt"), table);
    const P<CFileSystem> fileSystem = create<CFileSystem>(create<CVolumeManager>(table.string()));
    const std::string after = kiln::test::readText(kiln::test::fixture("fs/mountinfo-after.txt"));

    // Without listeners nothing is compared.
    fileSystem->checkVolumes(after);
    std::vector<std::string> journal;
    const P<VolumeJournal> first = create<VolumeJournal>(journal, "first");
    const P<VolumeJournal> second = create<VolumeJournal>(journal, "second");
    fileSystem->addVolumeListener(first.get());
    fileSystem->addFrailVolumeListener(second.get());
    fileSystem->checkVolumes();
    EXPECT_TRUE(journal.empty());

    fileSystem->checkVolumes(after);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "second - file:///media/Backup%20Disk/", "first - file:///media/Backup%20Disk/",
                           "second + file:///run/media/ann/KILN%20DISC%5Cx/", "first + file:///run/media/ann/KILN%20DISC%5Cx/",
                           "second + file:///mnt/usb/", "first + file:///mnt/usb/"}));
    journal.clear();
    fileSystem->removeVolumeListener(second.get());
    fileSystem->checkVolumes(after);
    EXPECT_TRUE(journal.empty());
    fileSystem->checkVolumes();
    EXPECT_EQ(journal.size(), 3u);
    fileSystem->removeVolumeListener(first.get());
}

TEST(CFileSystemFileObject, AttributesIconsTypesAndWhatCannotBeChanged) {
    const fs::path dir = kiln::test::makeTempDir("attributes");
    kiln::test::writeText(dir / "song.mp3", "x");
    kiln::test::writeText(dir / ".hidden", "x");
    fs::create_directory(dir / "sub");
    const auto uriOf = [](const fs::path& path, bool folder = false) {
        return posix::CPathes::uriOfPath(path.string() + (folder ? "/" : ""));
    };
    P<posix::CFileSystemFileObject> song = create<posix::CFileSystemFileObject>(*uriOf(dir / "song.mp3"));
    EXPECT_EQ(song->getObjectType(), 0);
    EXPECT_FALSE(song->hasSubFolders());
    EXPECT_EQ(utf8(song->getName()), "song.mp3");
    EXPECT_EQ(song->getAttributes(), 0);
    EXPECT_EQ(utf8(song->getIconURI(false)->toString()), "mimeicon:audio/mpeg");
    song->setAttributes(kFileAttributeReadOnly | kFileAttributeHidden);
    EXPECT_EQ(song->getAttributes(), kFileAttributeReadOnly);  // hidden is a matter of the name here
    EXPECT_EQ(fs::status(dir / "song.mp3").permissions() & fs::perms::owner_write, fs::perms::none);
    song->setAttributes(0);
    EXPECT_EQ(song->getAttributes(), 0);
    EXPECT_NE(fs::status(dir / "song.mp3").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_THROW(song->setCreatedTimeMicros(0), CError);

    P<posix::CFileSystemFileObject> hidden = create<posix::CFileSystemFileObject>(*uriOf(dir / ".hidden"));
    EXPECT_EQ(hidden->getAttributes(), kFileAttributeHidden);
    P<posix::CFileSystemFileObject> sub = create<posix::CFileSystemFileObject>(*uriOf(dir / "sub", true));
    EXPECT_EQ(sub->getObjectType(), 1);
    EXPECT_TRUE(sub->isFileSystemAncestor());
    EXPECT_EQ(utf8(sub->getIconURI(true)->toString()), "themeicon:folder-open");
    EXPECT_EQ(utf8(sub->getTypeName()), "");

    // The cursor answers for its current entry, and names no types.
    P<posix::CFileSystemFolderCursor> cursor = create<posix::CFileSystemFolderCursor>(*uriOf(dir, true), String("*.mp3"));
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getObjectType(), 0);
    EXPECT_EQ(utf8(cursor->getTypeName()), "");
    cursor->setAttributes(kFileAttributeReadOnly);
    EXPECT_EQ(cursor->getAttributes(), kFileAttributeReadOnly);
    cursor->setAttributes(0);
    EXPECT_EQ(utf8(cursor->getIconURI(false)->toString()), "mimeicon:audio/mpeg");
}
