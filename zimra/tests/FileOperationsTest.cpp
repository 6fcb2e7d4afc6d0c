// The system service's file and folder operations on real files: copies, moves, deletions, the Trash,
// unique names, valid names and the shell commands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FileObjectStandIn.h"
#include "ManagerTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "ValueTestText.h"
#include "zimra/CCopyCancelledError.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CObject.h"
#include "zimra/CStreamError.h"
#include "zimra/IStreamManager.h"
#include "zimra/Create.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/ICopyFileProgessListener.h"
#include "zimra/IFileSystemManager.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CPathes.h"
#include "zimra/posix/CShellCommands.h"
#include "zimra/posix/CSystem.h"

using namespace zimra;
using valuetest::show;
namespace fs = std::filesystem;

namespace {

P<CURI> uriOf(const fs::path& path) { return posix::CPathes::uriOfPath(path.string()); }

std::string messageOf(const CException& error) { return error.what(); }

// Counts progress calls and cancels at the given call (never when 0).
class Progress : public CObject, public virtual ICopyFileProgessListener {
public:
    explicit Progress(int cancelAt = 0) : cancelAt(cancelAt) {}
    bool onCopyProgress(int64_t position, int64_t total) override {
        ++calls;
        last = position;
        lastTotal = total;
        return cancelAt == 0 || calls < cancelAt;
    }
    int cancelAt;
    int calls = 0;
    int64_t last = -1;
    int64_t lastTotal = -1;
};

// The names in a folder, so that a test can see that no temporary file was left beside a destination.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether name is prefix, then count characters of the class, then suffix.
bool isNamed(const std::string& name, const std::string& prefix, size_t minCount, size_t maxCount,
             const char* characters, const std::string& suffix) {
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return middle.size() >= minCount && middle.size() <= maxCount &&
           middle.find_first_not_of(characters) == std::string::npos;
}

constexpr char kUpperHex[] = "0123456789ABCDEF";

std::string bigText(size_t size) {
    std::string text(size, 'x');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// A small tmpfs of its own, to fill up or to make read-only; unmounted when the test ends.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const char* size) : where(kiln::test::makeTempDir("mnt")) {
        const std::string options = std::string("size=") + size;
        mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted)
            ::umount2(where.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool makeReadOnly() {
        return ::mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    fs::path where;
    bool mounted = false;
};

#define REQUIRE_MOUNT(tmpfs)                                                                   \
    if (!(tmpfs).mounted)                                                                      \
    GTEST_SKIP() << "mounting a tmpfs is not allowed here, so no full or read-only disk can be made"

// A device whose files are only reached through the file-system manager and the stream manager.
class DeviceFileObject : public fileobjecttest::FileObjectStandIn {
public:
    explicit DeviceFileObject(const IURI& uri) : uri(uri.clone()) {}
    bool isFile() override { return true; }
    bool isFolder() override { return false; }
    int64_t getSize() override { return 0; }
    int64_t getLastAccessTime() override { return 0; }
    int64_t getLastWriteTime() override { return 0; }
    int64_t getCreationTime() override { return 0; }
    P<IURI> getURI() override { return uri->clone(); }

private:
    P<IURI> uri;
};

class DeviceFileSystem : public CObject, public virtual IFileSystem {
public:
    bool supportsURI(const IURI& uri) override { return uri.isScheme("dev"); }
    bool supportsVolumeID(const String&) override { return false; }
    P<IFileSystemVolume> getVolumeOfURI(const IURI&) override { return nullptr; }
    P<IFileSystemVolume> getVolume(const String&) override { return nullptr; }
    P<IConstArray> getVolumes(const String&) override { return nullptr; }
    void addFrailVolumeListener(IFileSystemVolumeListener*) override {}
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void removeVolumeListener(const IFileSystemVolumeListener*) override {}
    int64_t getFreeSpace(const IURI&) override { return 0; }
    P<IConstArray> getRoots() override { return nullptr; }
    P<IConstArray> getPathChain(const IURI&) override { return nullptr; }
    P<IFileObjectCursor> createFolderCursor(const IURI&, const String&) override { return nullptr; }
    P<IFileObjectCursor> createShellFolderCursor(const IURI&) override { return nullptr; }
    bool isShellURI(const IURI&) override { return true; }
    P<IFileObject> getFileObject(const IURI& uri) override { return create<DeviceFileObject>(uri); }
    P<IBase> getImage() override { return nullptr; }
    P<IStreamFactory> getStreamFactory(const IURI&) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI&) override { return nullptr; }
    bool deleteFile(const IURI&, bool) override { return false; }
    bool deleteFolder(const IURI&, bool) override { return false; }
    bool deleteNonEmptyFolder(const IURI&, bool) override { return false; }
    bool createFolder(const IURI&, bool) override { return false; }
};

class ScopedDevice {
public:
    ScopedDevice() : fileSystem(create<DeviceFileSystem>()), files(create<managertest::MemoryStreamFactory>("dev:")) {
        get<IFileSystemManager>()->addFileSystem(fileSystem.get());
        get<IStreamManager>()->addStreamFactory(files.get());
    }
    ~ScopedDevice() {
        get<IStreamManager>()->removeStreamFactory(files.get());
        get<IFileSystemManager>()->removeFileSystem(fileSystem.get());
    }
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

    P<DeviceFileSystem> fileSystem;
    P<managertest::MemoryStreamFactory> files;
};

class SystemFiles : public ::testing::Test {
protected:
    SystemFiles() : system(create<posix::CSystem>()), dir(kiln::test::makeTempDir("files")) {}

    fs::path file(const std::string& name, const std::string& content) {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        kiln::test::writeText(path, content);
        return path;
    }

    P<posix::CSystem> system;
    fs::path dir;
};

}  // namespace

TEST_F(SystemFiles, CopyReplacesOnlyWhenAskedAndReportsProgressToTheEnd) {
    const fs::path source = file("a.txt", bigText(3 << 20));
    const fs::path target = file("b.txt", "old");
    fs::last_write_time(source, fs::file_time_type::clock::now() - std::chrono::hours(50));

    try {
        system->copyFile(*uriOf(source), *uriOf(target), false);
        FAIL() << "copied over an existing file without overwrite";
    } catch (const CFileError& error) {
        EXPECT_NE(messageOf(error).find("Error copying file"), std::string::npos) << messageOf(error);
        EXPECT_NE(messageOf(error).find("b.txt"), std::string::npos) << messageOf(error);
    }
    EXPECT_EQ(kiln::test::readText(target), "old");

    const P<Progress> progress = create<Progress>();
    system->copyFile(*uriOf(source), *uriOf(target), true, progress.get());
    EXPECT_EQ(kiln::test::readText(target), bigText(3 << 20));
    EXPECT_GE(progress->calls, 3);
    EXPECT_EQ(progress->last, 3 << 20);
    EXPECT_EQ(progress->lastTotal, 3 << 20);
    EXPECT_EQ(fs::last_write_time(target), fs::last_write_time(source));
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(SystemFiles, CancelledCopyLeavesTheDestinationAsItWas) {
    const fs::path source = file("a.bin", bigText(4 << 20));
    const fs::path target = file("b.bin", "old contents");
    const P<Progress> progress = create<Progress>(2);
    EXPECT_THROW(system->copyFile(*uriOf(source), *uriOf(target), true, progress.get()), CCopyCancelledError);
    EXPECT_EQ(progress->calls, 2);
    EXPECT_EQ(kiln::test::readText(target), "old contents");

    EXPECT_THROW(system->copyFile(*uriOf(source), *uriOf(dir / "new.bin"), false, create<Progress>(1).get()),
                 CCopyCancelledError);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"a.bin", "b.bin"}));
}

TEST_F(SystemFiles, FailedCopiesNameThePathAndKeepTheOldTarget) {
    EXPECT_THROW(system->copyFile(*uriOf(dir / "missing"), *uriOf(dir / "x"), true), CFileNotFoundError);
    EXPECT_FALSE(fs::exists(dir / "x"));

    SmallTmpfs small("128k");
    REQUIRE_MOUNT(small);
    const fs::path source = file("big.bin", bigText(512 << 10));
    kiln::test::writeText(small.where / "t.bin", "old");
    try {
        system->copyFile(*uriOf(source), *uriOf(small.where / "t.bin"), true);
        FAIL() << "a copy onto a full disk succeeded";
    } catch (const CFileError& error) {
        EXPECT_NE(messageOf(error).find("No space left on device"), std::string::npos) << messageOf(error);
        EXPECT_NE(messageOf(error).find("t.bin"), std::string::npos) << messageOf(error);
    }
    EXPECT_EQ(kiln::test::readText(small.where / "t.bin"), "old");
    EXPECT_EQ(namesIn(small.where), std::set<std::string>{"t.bin"});

    ASSERT_TRUE(small.makeReadOnly());
    try {
        system->copyFile(*uriOf(source), *uriOf(small.where / "u.bin"), true);
        FAIL() << "a copy onto a read-only disk succeeded";
    } catch (const CFileAccessDeniedError& error) {
        EXPECT_NE(messageOf(error).find("u.bin"), std::string::npos) << messageOf(error);
    }
    EXPECT_THROW(system->deleteFile(*uriOf(small.where / "t.bin")), CFileAccessDeniedError);
    EXPECT_EQ(kiln::test::readText(small.where / "t.bin"), "old");
}

TEST_F(SystemFiles, MoveFileReplacesOnlyWithOverwriteAndSaysWhy) {
    const fs::path source = file("a.txt", "new");
    const fs::path target = file("b.txt", "old");
    try {
        system->moveFile(*uriOf(source), *uriOf(target), false);
        FAIL() << "moved over an existing file without overwrite";
    } catch (const CFileError& error) {
        const std::string message = messageOf(error);
        EXPECT_NE(message.find("Error moving file '" + source.string() + "' to '" + target.string() + "'. (Code: "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("File exists)"), std::string::npos) << message;
    }
    EXPECT_EQ(kiln::test::readText(target), "old");

    const P<Progress> progress = create<Progress>();
    system->moveFile(*uriOf(source), *uriOf(target), true, progress.get());
    EXPECT_EQ(kiln::test::readText(target), "new");
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(progress->calls, 2);
    EXPECT_EQ(progress->last, 3);
}

TEST_F(SystemFiles, FailedMoveWithOverwriteLeavesTheTargetIntact) {
    const fs::path target = file("t.txt", "keep me");
    EXPECT_THROW(system->moveFile(*uriOf(dir / "missing"), *uriOf(target), true), CFileNotFoundError);
    EXPECT_EQ(kiln::test::readText(target), "keep me");

    // A folder in the target's place cannot be replaced by a file.
    const fs::path folderTarget = file("d/inside.txt", "inside").parent_path();
    const fs::path source = file("s.txt", "s");
    EXPECT_THROW(system->moveFile(*uriOf(source), *uriOf(folderTarget), true), CFileError);
    EXPECT_EQ(kiln::test::readText(folderTarget / "inside.txt"), "inside");
    EXPECT_TRUE(fs::exists(source));

    SmallTmpfs small("128k");
    REQUIRE_MOUNT(small);
    const fs::path big = file("big.bin", bigText(512 << 10));
    kiln::test::writeText(small.where / "t.bin", "old");
    EXPECT_THROW(system->moveFile(*uriOf(big), *uriOf(small.where / "t.bin"), true), CFileError);
    EXPECT_EQ(kiln::test::readText(small.where / "t.bin"), "old");
    EXPECT_EQ(namesIn(small.where), std::set<std::string>{"t.bin"});
    EXPECT_EQ(fs::file_size(big), 512u << 10);

    // Across devices a move that fits lands whole and the source goes.
    const fs::path smallFile = file("small.txt", "fits");
    system->moveFile(*uriOf(smallFile), *uriOf(small.where / "t.bin"), true);
    EXPECT_EQ(kiln::test::readText(small.where / "t.bin"), "fits");
    EXPECT_FALSE(fs::exists(smallFile));
}

TEST_F(SystemFiles, MoveFolderWithOverwriteSwapsTheTreeAndPutsItBackOnFailure) {
    file("src/a/1.txt", "one");
    file("dst/old.txt", "old");
    EXPECT_THROW(system->moveFolder(*uriOf(dir / "src"), *uriOf(dir / "dst"), false), CFileError);
    EXPECT_TRUE(fs::exists(dir / "dst/old.txt"));

    system->moveFolder(*uriOf(dir / "src"), *uriOf(dir / "dst"), true);
    EXPECT_EQ(kiln::test::readText(dir / "dst/a/1.txt"), "one");
    EXPECT_FALSE(fs::exists(dir / "dst/old.txt"));
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"dst"});

    EXPECT_THROW(system->moveFolder(*uriOf(dir / "gone"), *uriOf(dir / "dst"), true), CFileError);
    EXPECT_EQ(kiln::test::readText(dir / "dst/a/1.txt"), "one");

    SmallTmpfs small("128k");
    REQUIRE_MOUNT(small);
    file("bigtree/x.bin", bigText(512 << 10));
    kiln::test::writeText(small.where / "tree/keep.txt", "keep");
    EXPECT_THROW(system->moveFolder(*uriOf(dir / "bigtree"), *uriOf(small.where / "tree"), true), CFileError);
    EXPECT_EQ(kiln::test::readText(small.where / "tree/keep.txt"), "keep");
    EXPECT_EQ(namesIn(small.where), std::set<std::string>{"tree"});
    EXPECT_TRUE(fs::exists(dir / "bigtree/x.bin"));

    file("smalltree/sub/y.txt", "y");
    fs::create_symlink("sub/y.txt", dir / "smalltree/link");
    system->moveFolder(*uriOf(dir / "smalltree"), *uriOf(small.where / "tree"), true);
    EXPECT_EQ(kiln::test::readText(small.where / "tree/sub/y.txt"), "y");
    EXPECT_EQ(fs::read_symlink(small.where / "tree/link"), "sub/y.txt");
    EXPECT_FALSE(fs::exists(small.where / "tree/keep.txt"));
    EXPECT_FALSE(fs::exists(dir / "smalltree"));
}

TEST_F(SystemFiles, DeleteFolderTreeNeverFollowsALinkOutOfTheTree) {
    const fs::path outside = file("outside/precious.txt", "precious").parent_path();
    file("tree/a/b/c.txt", "c");
    fs::create_directory_symlink(outside, dir / "tree/a/linked-folder");
    fs::create_symlink(outside / "precious.txt", dir / "tree/linked-file");
    fs::permissions(dir / "tree/a/b/c.txt", fs::perms::owner_read);
    fs::create_directory_symlink(outside, dir / "top-link");

    EXPECT_TRUE(system->deleteFolderTree(*uriOf(dir / "tree")));
    EXPECT_FALSE(fs::exists(dir / "tree"));
    EXPECT_TRUE(system->deleteFolderTree(*posix::CPathes::uriOfPath((dir / "top-link").string() + "/")));
    EXPECT_FALSE(fs::is_symlink(dir / "top-link"));
    EXPECT_EQ(kiln::test::readText(outside / "precious.txt"), "precious");
    EXPECT_FALSE(system->deleteFolderTree(*uriOf(dir / "tree")));
}

TEST_F(SystemFiles, DeletesSayFalseForWhatIsMissingAndFailLoudlyOtherwise) {
    file("full/x.txt", "x");
    EXPECT_FALSE(system->deleteFile(*uriOf(dir / "missing.txt")));
    EXPECT_FALSE(system->deleteFolder(*uriOf(dir / "missing")));
    EXPECT_FALSE(system->deleteFile(CURI()));
    EXPECT_FALSE(system->deleteFolderTree(CURI()));
    EXPECT_THROW(system->deleteFolder(*uriOf(dir / "full")), CFileError);
    EXPECT_THROW(system->deleteFile(*uriOf(dir / "full")), CFileError);
    EXPECT_TRUE(system->deleteFile(*uriOf(dir / "full/x.txt")));
    EXPECT_TRUE(system->deleteFolder(*uriOf(dir / "full")));
    EXPECT_THROW(system->getFileSize(*uriOf(dir / "full")), CFileNotFoundError);
}

TEST_F(SystemFiles, CreateFolderMakesMissingParentsAndRefusesFiles) {
    EXPECT_TRUE(system->createFolder(*posix::CPathes::uriOfPath((dir / "a/b/c").string() + "/"), false));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(system->createFolder(*uriOf(dir / "a/b/c"), false));
    EXPECT_THROW(system->createFolder(*uriOf(dir / "a/b/c"), true), CError);
    const fs::path plain = file("plain", "x");
    try {
        system->createFolder(*uriOf(plain), false);
        FAIL() << "made a folder where a file is";
    } catch (const CError& error) {
        EXPECT_NE(messageOf(error).find("the URI specified is not a folder"), std::string::npos) << messageOf(error);
    }
    system->createFolderPath(*posix::CPathes::uriOfPath((dir / "p/q/r").string() + "/"), false);
    EXPECT_TRUE(fs::is_directory(dir / "p/q/r"));
    EXPECT_TRUE(system->folderExists(*uriOf(dir / "p/q")));
    EXPECT_FALSE(system->folderExists(*uriOf(plain)));
    EXPECT_TRUE(system->exists(*uriOf(plain)));
}

TEST_F(SystemFiles, RecycledItemsLandInTheTrashWithInfoTheDesktopReads) {
    const fs::path first = file("doc.txt", "1");
    const fs::path second = file("again/doc.txt", "2");
    file("folder/inner.txt", "in");
    EXPECT_TRUE(system->recycleFile(*uriOf(first)));
    EXPECT_TRUE(system->recycleFile(*uriOf(second)));
    EXPECT_TRUE(system->recycleFolder(*uriOf(dir / "folder")));
    EXPECT_FALSE(system->recycleFile(*uriOf(first)));
    EXPECT_FALSE(fs::exists(first));

    const fs::path trash = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash";
    EXPECT_EQ(kiln::test::readText(trash / "files/doc.txt"), "1");
    EXPECT_EQ(kiln::test::readText(trash / "files/doc.txt.2"), "2");
    EXPECT_EQ(kiln::test::readText(trash / "files/folder/inner.txt"), "in");

    KILN_REQUIRE_TOOL("python3");
    const char* script =
        "import configparser, sys, urllib.parse, datetime\n"
        "for name in sys.argv[1:]:\n"
        "    c = configparser.ConfigParser(interpolation=None)\n"
        "    c.read(name)\n"
        "    i = c['Trash Info']\n"
        "    datetime.datetime.strptime(i['DeletionDate'], '%Y-%m-%dT%H:%M:%S')\n"
        "    print(urllib.parse.unquote(i['Path']))\n";
    const kiln::test::ToolResult result =
        kiln::test::runTool({"python3", "-c", script, (trash / "info/doc.txt.trashinfo").string(),
                             (trash / "info/doc.txt.2.trashinfo").string(), (trash / "info/folder.trashinfo").string()});
    ASSERT_TRUE(result.ok()) << result.err;
    const std::string real = fs::canonical(dir).string();
    EXPECT_EQ(result.out, real + "/doc.txt\n" + real + "/again/doc.txt\n" + real + "/folder\n");
}

TEST_F(SystemFiles, RecycledItemsOfAnotherDiskGoToThatDisksTrash) {
    SmallTmpfs small("1m");
    REQUIRE_MOUNT(small);
    kiln::test::writeText(small.where / "sub/x y.txt", "x");
    EXPECT_TRUE(system->recycleFile(*uriOf(small.where / "sub/x y.txt")));
    const fs::path trash = small.where / (".Trash-" + std::to_string(::geteuid()));
    EXPECT_EQ(kiln::test::readText(trash / "files/x y.txt"), "x");
    EXPECT_NE(kiln::test::readText(trash / "info/x y.txt.trashinfo").find("\nPath=sub/x%20y.txt\n"),
              std::string::npos);
}

TEST_F(SystemFiles, UniqueNamesStayUniqueUnderConcurrency) {
    const P<CURI> folder = posix::CPathes::uriOfPath((dir / "new/folder").string() + "/");
    std::mutex lock;
    std::vector<std::string> names;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                const std::string fileName = show(system->createUniqueFile(*folder, fromUTF8("tmp"), fromUTF8(".dat"))->getName());
                const std::string folderName = show(system->createUniqueFolder(*folder, fromUTF8("dir"), fromUTF8(""))->getName());
                std::lock_guard<std::mutex> guard(lock);
                names.push_back(fileName);
                names.push_back(folderName);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 8u * 40u * 2u);
    EXPECT_EQ(namesIn(dir / "new/folder"), distinct);
    for (const std::string& name : distinct) {
        const bool isFile = isNamed(name, "tmp", 8, 8, kUpperHex, ".dat");
        EXPECT_TRUE(isFile || isNamed(name, "dir", 8, 8, kUpperHex, "")) << name;
        if (isFile) {
            EXPECT_EQ(fs::file_size(dir / "new/folder" / name), 0u);
        }
    }
}

TEST_F(SystemFiles, TempFilesAreRememberedAndDeletedTogether) {
    const P<CURI> a = system->createTempFile(fromUTF8("k"), fromUTF8(".tmp"));
    const P<CURI> b = system->createTempFile(fromUTF8("k"), fromUTF8(".tmp"));
    const P<CURI> folder = system->createTempFolder(fromUTF8("kd"), fromUTF8(""));
    EXPECT_TRUE(system->exists(*a));
    EXPECT_TRUE(system->folderExists(*folder));
    system->deleteFile(*b);
    system->deleteTempFiles();
    EXPECT_FALSE(system->exists(*a));
    EXPECT_TRUE(system->folderExists(*folder));
}

TEST_F(SystemFiles, WaitForFileAccessSeesOtherHoldersLocks) {
    EXPECT_TRUE(system->waitForFileAccess(*uriOf(dir / "absent"), 0, 100, false));
    EXPECT_FALSE(fs::exists(dir / "absent"));
    EXPECT_FALSE(system->waitForFileAccess(*uriOf(dir / "absent"), 0, 100, true));

    const fs::path path = file("locked.bin", "x");
    EXPECT_TRUE(system->waitForFileAccess(*uriOf(path), 0, 100, true));
    const int holder = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &range), 0);
    EXPECT_FALSE(system->waitForFileAccess(*uriOf(path), 0, 100, true));
    ::close(holder);
    EXPECT_TRUE(system->waitForFileAccess(*uriOf(path), 0, 100, true));
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(SystemFiles, MakeValidNamesReplacesForbiddenCharactersAndTrims) {
    struct Case {
        const char* text;
        const char* replacement;  // nullptr: percent-encode
        int kind;                 // 0 file name, 1 path with drive colon, 2 path without
        const char* expected;
    } cases[] = {
        {"a<b>:c?.", "_", 0, "a_b__c_"},
        {" name. .", "_", 0, "name"},
        {"a/b", nullptr, 0, "a%2Fb"},
        {"\xC3\xBC?", nullptr, 0, "\xC3\xBC%3F"},
        {"tab\there", "", 0, "tabhere"},
        {"C:/dir/file?.txt", "_", 1, "C:/dir/file_.txt"},
        {"C:/dir/file?.txt", "_", 2, "C_/dir/file_.txt"},
        {"/C:/x", "_", 1, "/C:/x"},
        {"a\\b", "-", 2, "a-b"},
    };
    for (const Case& c : cases) {
        const String replacement = c.replacement ? fromUTF8(c.replacement) : String();
        const String made = c.kind == 0 ? system->makeValidFileName(fromUTF8(c.text), replacement)
                                        : system->makeValidPath(fromUTF8(c.text), replacement, c.kind == 1);
        EXPECT_EQ(show(made), c.expected) << c.text;
    }
}

TEST_F(SystemFiles, MapToTargetPlacesItemsBelowTheTargetRoot) {
    struct Case {
        const char* source;
        const char* sourceRoot;
        const char* targetRoot;
        const char* expected;
    } cases[] = {
        {"file:///src/a/b.txt", "file:///src/", "file:///dst/", "file:///dst/a/b.txt"},
        {"file:///elsewhere/b.txt", "file:///src/", "file:///dst/", "<null>"},
        {"file:///src/a/b.txt", "file:///src", "file:///dst/", "<null>"},
        {"file:///src/a/b.txt", "file:///src/", "file:///dst", "<null>"},
        {"a/b.txt", "", "file:///dst/", "file:///dst/a/b.txt"},
        {"zip://arc/x/a%3Fb.txt", "zip://arc/x/", "file:///dst/", "file:///dst/a_3Fb.txt"},
        {"file:///src/m.mp3", "file:///src/", "wpd://dev/Music/#storage1", "wpd://dev/Music/m.mp3#storage1"},
        // Nothing leads out of the target root.
        {"file:///srcx/b.txt", "file:///src/", "file:///dst/", "<null>"},
        {"file:///b.txt", "file:///src/", "file:///dst/", "<null>"},
        {"../b.txt", "", "file:///dst/", "<null>"},
        {"a/../../b.txt", "", "file:///dst/", "<null>"},
        {"a/%2E%2E/%2E%2E/etc/passwd", "", "file:///dst/", "<null>"},
        {"/etc/passwd", "", "file:///dst/", "<null>"},
        {"file:///src/a/../../etc/passwd", "file:///src/", "file:///dst/", "<null>"},
        {"zip://arc/x/../../y.txt", "zip://arc/x/", "file:///dst/", "<null>"},
        {"a/./b/../c.txt", "", "file:///dst/", "file:///dst/a/c.txt"},
    };
    for (const Case& c : cases) {
        const P<CURI> mapped = system->mapToTarget(*createURI(fromUTF8(c.source)), *createURI(fromUTF8(c.sourceRoot)),
                                                   *createURI(fromUTF8(c.targetRoot)));
        EXPECT_EQ(mapped ? show(mapped->toString()) : std::string("<null>"), c.expected) << c.source;
    }
}

TEST_F(SystemFiles, LocalCopiesOfDeviceFilesTakeAFreeValidNameAndLeaveNothingWhenStopped) {
    ScopedDevice device;
    const std::string content = bigText(200000);
    device.files->put("dev://phone/a:b%3F.mp3", content);
    const fs::path folder = dir / "copies";
    const P<CURI> folderURI = posix::CPathes::uriOfPath(folder.string() + "/");

    const P<CURI> first = system->makeLocalCopy(*createURI(fromUTF8("dev://phone/a:b%3F.mp3")), *folderURI, nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(show(first->getName()), "a_b_.mp3");
    EXPECT_EQ(kiln::test::readText(folder / "a_b_.mp3"), content);

    std::vector<int64_t> positions;
    const P<CURI> second = system->makeLocalCopy(
        *createURI(fromUTF8("dev://phone/a:b%3F.mp3")), *folderURI, [&](const String& name, int64_t position, int64_t size) {
            EXPECT_EQ(show(name), "a_b_.mp3");
            EXPECT_EQ(size, 200000);
            positions.push_back(position);
            return true;
        });
    ASSERT_TRUE(second);
    EXPECT_TRUE(isNamed(show(second->getName()), "a_b_-", 1, 5, "0123456789", ".mp3")) << show(second->getName());
    EXPECT_EQ(kiln::test::readText(folder / show(second->getName())), content);
    EXPECT_EQ(positions.back(), 200000);

    const P<CURI> stopped = system->makeLocalCopy(*createURI(fromUTF8("dev://phone/a:b%3F.mp3")), *folderURI,
                                                  [](const String&, int64_t, int64_t) { return false; });
    EXPECT_FALSE(stopped);
    EXPECT_THROW(system->makeLocalCopy(*createURI(fromUTF8("dev://phone/missing.mp3")), *folderURI, nullptr),
                 CFileNotFoundError);
    EXPECT_EQ(namesIn(folder).size(), 2u);

    const P<CURI> local = uriOf(dir / "x.txt");
    EXPECT_EQ(show(system->makeLocalCopy(*local, *folderURI, nullptr)->toString()), show(local->toString()));
}

namespace {

// A device stream that delivers its first bytes and then nothing, without ever reaching its end.
class SilentDeviceStream : public CObject, public virtual IInStream {
public:
    int64_t getPosition() override { return position; }
    int64_t getSize() override { return 200000; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readFully(void*, int32_t) override {}
    int32_t read(void* destination, int32_t n) override {
        const int32_t count = position == 0 ? std::min(n, 1000) : 0;
        std::fill_n(static_cast<char*>(destination), count, 's');
        position += count;
        return count;
    }
    int32_t readSome(void* destination, int32_t n) override { return read(destination, n); }
    void skipFully(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEndOfStream() override { return false; }

private:
    int64_t position = 0;
};

class SilentDeviceFiles : public managertest::MemoryStreamFactory {
public:
    SilentDeviceFiles() : MemoryStreamFactory("dev://silent/") {}
    P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) override {
        if (uri.toString()->compareTo(String("dev://silent/song.mp3").get()) == 0)
            return create<SilentDeviceStream>();
        return MemoryStreamFactory::tryCreateInStream(uri, shareMode);
    }
};

}  // namespace

TEST_F(SystemFiles, ALocalCopyOfADeviceStreamThatFallsSilentFailsInsteadOfWaitingForEver) {
    ScopedDevice device;
    device.files->put("dev://silent/song.mp3", "listed");
    // Asked before the device's own files.
    const P<SilentDeviceFiles> silent = create<SilentDeviceFiles>();
    get<IStreamManager>()->removeStreamFactory(device.files.get());
    get<IStreamManager>()->addStreamFactory(silent.get());
    get<IStreamManager>()->addStreamFactory(device.files.get());
    const fs::path folder = dir / "copies";
    const P<CURI> folderURI = posix::CPathes::uriOfPath(folder.string() + "/");
    try {
        system->makeLocalCopy(*createURI(fromUTF8("dev://silent/song.mp3")), *folderURI, nullptr);
        ADD_FAILURE() << "a silent stream made a copy";
    } catch (const CStreamError& error) {
        EXPECT_EQ(show(error.getMessage()),
                  "Error reading 'dev://silent/song.mp3': the stream delivered no data before its end.");
    }
    get<IStreamManager>()->removeStreamFactory(silent.get());
    EXPECT_TRUE(namesIn(folder).empty());
}

TEST_F(SystemFiles, OnlyLocalItemsCanBeOnRemovableMedia) {
    EXPECT_FALSE(system->isRemovable(*createURI(fromUTF8("http://example.org/x"))));
    EXPECT_FALSE(system->isRemovable(*uriOf(dir / "missing")));
}

TEST(ShellCommands, OpenAndQueryCommandsAreArgumentVectors) {
    using posix::CShellCommands;
    EXPECT_EQ(CShellCommands::openCommand("/tmp/a b;rm -rf x"),
              (std::vector<std::string>{"xdg-open", "/tmp/a b;rm -rf x"}));
    EXPECT_EQ(CShellCommands::openCommand("-help"), (std::vector<std::string>{"xdg-open", "./-help"}));
    EXPECT_EQ(CShellCommands::fileTypeCommand("/x.mp3"),
              (std::vector<std::string>{"xdg-mime", "query", "filetype", "/x.mp3"}));
    EXPECT_EQ(CShellCommands::programOfDesktopEntryText("[Desktop Action x]\nExec=wrong\n[Desktop Entry]\n"
                                                        "Name=V\nExec[de]=nein\nExec=\"/opt/my app/v\" %U\n"),
              "/opt/my app/v");
    EXPECT_EQ(CShellCommands::programOfDesktopEntryText("[Desktop Entry]\nExec=vlc --started %U\n"), "vlc");
    EXPECT_EQ(CShellCommands::programOfDesktopEntryText("[Other]\nExec=vlc\n"), "");
}

// Puts a folder of stand-in programs in front of PATH for one test.
class ScopedPathFront {
public:
    explicit ScopedPathFront(const fs::path& folder) : saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (folder.string() + ":" + saved).c_str(), 1);
    }
    ~ScopedPathFront() { setenv("PATH", saved.c_str(), 1); }
    ScopedPathFront(const ScopedPathFront&) = delete;
    ScopedPathFront& operator=(const ScopedPathFront&) = delete;

private:
    std::string saved;
};

void writeScript(const fs::path& path, const std::string& body) {
    kiln::test::writeText(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

TEST(ShellCommands, ShellOpenHandsThePathOverAsOneArgument) {
    const fs::path bin = kiln::test::makeTempDir("bin");
    const fs::path record = kiln::test::makeTempDir("record") / "args";
    // The stand-in records its arguments instead of opening anything.
    writeScript(bin / "xdg-open", "printf '%s\\n' \"$#\" \"$@\" > '" + record.string() + ".part'\nmv '" +
                                      record.string() + ".part' '" + record.string() + "'\n");
    ScopedPathFront front(bin);
    const fs::path target = kiln::test::makeTempDir("docs") / "a b;$(touch x)'.txt";
    create<posix::CSystem>()->shellOpen(*uriOf(target));
    for (int i = 0; i < 1000 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(record));
    EXPECT_EQ(kiln::test::readText(record), "1\n" + target.string() + "\n");
}

TEST(ShellCommands, AssociatedExecutableFollowsTheMimeTypesDefaultApplication) {
    const fs::path bin = kiln::test::makeTempDir("bin");
    writeScript(bin / "xdg-mime",
                "case \"$2 $3\" in\n"
                "  'filetype '*.kilntest) echo 'application/x-kiln-test' ;;\n"
                "  'default application/x-kiln-test') echo 'kiln-test-viewer.desktop;other.desktop' ;;\n"
                "  *) exit 1 ;;\n"
                "esac\n");
    ScopedPathFront front(bin);
    kiln::test::writeText(fs::path(std::getenv("XDG_DATA_HOME")) / "applications/kiln-test-viewer.desktop",
                          "[Desktop Entry]\nType=Application\nExec=sh %f\n");
    const fs::path document = kiln::test::makeTempDir("docs") / "song.kilntest";
    const P<posix::CSystem> system = create<posix::CSystem>();
    const P<CURI> program = system->getAssociatedExecutable(*uriOf(document));
    ASSERT_TRUE(program);
    EXPECT_EQ(show(program->toString()), show(uriOf(posix::CShellCommands::findOnPath("sh"))->toString()));
    EXPECT_FALSE(system->getAssociatedExecutable(*uriOf(document.parent_path() / "other.unknown")));
    EXPECT_FALSE(system->getAssociatedExecutable(*createURI(fromUTF8("http://example.org/song.kilntest"))));
}

TEST(ShellCommands, DesktopEntriesAreFoundInTheUsersDataFolder) {
    const fs::path applications = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
    kiln::test::writeText(applications / "kiln-test-viewer.desktop", "[Desktop Entry]\nType=Application\nExec=sh %f\n");
    const std::string program = posix::CShellCommands::executableOfDesktopEntry("kiln-test-viewer.desktop");
    EXPECT_EQ(program, posix::CShellCommands::findOnPath("sh"));
    EXPECT_FALSE(program.empty());
    EXPECT_EQ(posix::CShellCommands::executableOfDesktopEntry("../applications/kiln-test-viewer.desktop"), "");
    EXPECT_EQ(posix::CShellCommands::executableOfDesktopEntry("missing.desktop"), "");
}
