// The file-system manager over fake file systems in memory: routing, typed queries, copies, moves and
// volume events, with sources that fail, stall or are cancelled half way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileObjectStandIn.h"
#include "ManagerTestSupport.h"
#include "zimra/CConstArray.h"
#include "zimra/CCopyCancelledError.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CFileSystemManager.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidVolumeIDError.h"
#include "zimra/CStreamError.h"
#include "zimra/CURI.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/TFrailArray.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CFileSystem.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"

using namespace zimra;
using managertest::MemoryStreamFactory;
using managertest::textOf;
using managertest::utf8;

namespace {

P<IURI> uri(const std::string& text) {
    return create<CURI>(managertest::text(text));
}

// One item of the fake file system.
class FakeFileObject : public fileobjecttest::FileObjectStandIn {
public:
    FakeFileObject(std::string name, bool folder, int64_t size) : name(std::move(name)), folder(folder), size(size) {}
    bool isFile() override { return !folder; }
    bool isFolder() override { return folder; }
    int64_t getSize() override { return size; }
    int64_t getLastAccessTime() override { return 0; }
    int64_t getLastWriteTime() override { return 0; }
    int64_t getCreationTime() override { return 0; }
    P<IURI> getURI() override { return uri(name); }

private:
    std::string name;
    bool folder;
    int64_t size;
};

class FakeCursor : public fileobjecttest::CursorStandIn {
public:
    explicit FakeCursor(std::vector<P<FakeFileObject>> entries) : entries(std::move(entries)) {}
    bool moveNext() override { return ++index < static_cast<int>(entries.size()); }
    bool isFile() override { return entries[index]->isFile(); }
    bool isFolder() override { return entries[index]->isFolder(); }
    int64_t getSize() override { return entries[index]->getSize(); }
    int64_t getLastAccessTime() override { return 0; }
    int64_t getLastWriteTime() override { return 0; }
    int64_t getCreationTime() override { return 0; }
    P<IURI> getURI() override { return entries[index]->getURI(); }

private:
    std::vector<P<FakeFileObject>> entries;
    int index = -1;
};

// A file system over the files of a memory stream factory, serving URIs that begin with its prefix.
// Every call is written to a journal shared by the fakes of one test, tagged with the fake's name.
class FakeFileSystem : public CObject, public virtual IFileSystem {
public:
    FakeFileSystem(std::string name, std::string prefix, P<MemoryStreamFactory> storage,
                   std::vector<std::string>& journal)
        : name(std::move(name)), prefix(std::move(prefix)), storage(std::move(storage)), journal(journal) {}

    std::set<std::string> folders;
    bool copiesItself = false;
    int listenerCount() const { return listeners.getCount(); }

    void announce(const std::string& volume, bool added) {
        const P<IURI> volumeURI = uri(volume);
        const P<IFrailEnum> entries = listeners.createEnum();
        while (entries->hasMoreElements()) {
            IFileSystemVolumeListener* listener = TFrailArray<IFileSystemVolumeListener>::getListener(entries->next());
            if (added)
                listener->onVolumeAdded(*this, *volumeURI);
            else
                listener->onVolumeRemoved(*this, *volumeURI);
        }
    }

    bool supportsURI(const IURI& uri) override { return textOf(uri).rfind(prefix, 0) == 0; }
    bool supportsVolumeID(const String& volumeID) override {
        note("supportsVolumeID");
        return utf8(volumeID).rfind(name + ":", 0) == 0;
    }
    P<IFileSystemVolume> getVolumeOfURI(const IURI&) override {
        note("getVolumeOfURI");
        return nullptr;
    }
    P<IFileSystemVolume> getVolume(const String&) override {
        note("getVolume");
        return nullptr;
    }
    P<IConstArray> getVolumes(const String& scheme) override { return listOf(name + "-volume-" + utf8(scheme)); }
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override { listeners.add(listener, false); }
    void addVolumeListener(IFileSystemVolumeListener* listener) override { listeners.add(listener, true); }
    void removeVolumeListener(const IFileSystemVolumeListener* listener) override { listeners.remove(listener); }
    int64_t getFreeSpace(const IURI&) override {
        note("getFreeSpace");
        return 1000;
    }
    P<IConstArray> getRoots() override { return listOf(name + "-root"); }
    P<IConstArray> getPathChain(const IURI&) override {
        note("getPathChain");
        return listOf(name);
    }
    P<IFileObjectCursor> createFolderCursor(const IURI& folder, const String&) override {
        note("createFolderCursor");
        const std::string base = textOf(folder);
        std::vector<P<FakeFileObject>> entries;
        for (const auto& [file, bytes] : storage->files) {
            if (file.rfind(base, 0) == 0 && file.find('/', base.size()) == std::string::npos)
                entries.push_back(create<FakeFileObject>(file, false, bytes->getSize()));
        }
        for (const std::string& sub : folders) {
            if (sub.size() > base.size() && sub.rfind(base, 0) == 0 &&
                sub.find('/', base.size()) == sub.size() - 1)
                entries.push_back(create<FakeFileObject>(sub, true, 0));
        }
        return create<FakeCursor>(entries);
    }
    P<IFileObjectCursor> createShellFolderCursor(const IURI&) override {
        note("createShellFolderCursor");
        return create<FakeCursor>(std::vector<P<FakeFileObject>>());
    }
    bool isShellURI(const IURI&) override {
        note("isShellURI");
        return false;
    }
    P<IFileObject> getFileObject(const IURI& item) override {
        note("getFileObject");
        const std::string text = textOf(item);
        if (folders.count(text))
            return create<FakeFileObject>(text, true, 0);
        const auto file = storage->files.find(text);
        if (file == storage->files.end())
            throw CFileNotFoundError(&item);
        return create<FakeFileObject>(text, false, file->second->getSize());
    }
    P<IBase> getImage() override { return nullptr; }
    P<IStreamFactory> getStreamFactory(const IURI&) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI&) override {
        note("getFileInformation");
        return nullptr;
    }
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* progress) override {
        note("copyFile");
        if (!copiesItself)
            IFileSystem::copyFile(source, destination, overwrite, progress);
        storage->files[textOf(destination)] = storage->files.at(textOf(source));
    }
    bool deleteFile(const IURI& item, bool undoable) override {
        note(std::string("deleteFile ") + textOf(item) + (undoable ? " undoable" : ""));
        return storage->files.erase(textOf(item)) > 0;
    }
    bool deleteFolder(const IURI& item, bool) override {
        note("deleteFolder");
        return folders.erase(textOf(item)) > 0;
    }
    bool deleteNonEmptyFolder(const IURI& item, bool undoable) override {
        const std::string base = textOf(item);
        note("deleteNonEmptyFolder " + base + (undoable ? " undoable" : ""));
        const auto below = [&base](const std::string& text) { return text.rfind(base, 0) == 0; };
        std::erase_if(storage->files, [&](const auto& entry) { return below(entry.first); });
        return std::erase_if(folders, below) > 0;
    }
    bool createFolder(const IURI& item, bool) override {
        note("createFolder");
        folders.insert(textOf(item));
        return true;
    }

private:
    void note(const std::string& call) { journal.push_back(name + " " + call); }
    P<IConstArray> listOf(const std::string& item) {
        P<CConstArray> list = create<CConstArray>();
        list->add(PC<IBase>(uri("fake:" + item)));
        return list;
    }

    std::string name;
    std::string prefix;
    P<MemoryStreamFactory> storage;
    std::vector<std::string>& journal;
    TFrailArray<IFileSystemVolumeListener> listeners;
};

// An input stream over given bytes that fails after a number of bytes, or stops delivering without ending.
class ScriptedInStream : public CObject, public virtual IInStream {
public:
    enum class Mode { kFailAfter, kStallAfter };
    ScriptedInStream(std::string bytes, size_t limit, Mode mode) : bytes(std::move(bytes)), limit(limit), mode(mode) {}
    int64_t getPosition() override { return static_cast<int64_t>(position); }
    int64_t getSize() override { return static_cast<int64_t>(bytes.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readFully(void*, int32_t) override { throw CStreamError(String("not used")); }
    int32_t read(void* destination, int32_t n) override {
        if (position >= limit) {
            if (mode == Mode::kFailAfter)
                throw CStreamError(String("device went away"));
            return 0;
        }
        const size_t count = std::min({static_cast<size_t>(n), limit - position, bytes.size() - position});
        std::copy_n(bytes.data() + position, count, static_cast<char*>(destination));
        position += count;
        return static_cast<int32_t>(count);
    }
    int32_t readSome(void* destination, int32_t n) override { return read(destination, n); }
    void skipFully(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEndOfStream() override { return position >= bytes.size(); }

private:
    std::string bytes;
    size_t position = 0;
    size_t limit;
    Mode mode;
};

// Memory files, with some sources replaced by scripted streams.
class ScriptedStreamFactory : public MemoryStreamFactory {
public:
    ScriptedStreamFactory() : MemoryStreamFactory("mem:") {}
    std::map<std::string, std::pair<size_t, ScriptedInStream::Mode>> scripts;

    P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) override {
        const auto script = scripts.find(textOf(uri));
        if (script == scripts.end())
            return MemoryStreamFactory::tryCreateInStream(uri, shareMode);
        return create<ScriptedInStream>(contents(script->first), script->second.first, script->second.second);
    }
};

class RecordingProgress : public CObject, public virtual ICopyFileProgessListener {
public:
    bool onCopyProgress(int64_t position, int64_t total) override {
        calls.push_back(std::to_string(position) + "/" + std::to_string(total));
        return static_cast<int>(calls.size()) != cancelAtCall;
    }
    std::vector<std::string> calls;
    int cancelAtCall = -1;
};

// A manager with one fake file system serving "mem:" over memory files that the process's stream manager
// opens.
struct Fixture {
    std::vector<std::string> journal;
    P<ScriptedStreamFactory> storage = create<ScriptedStreamFactory>();
    managertest::ScopedStreamFactory registration{storage.get()};
    P<CFileSystemManager> manager = create<CFileSystemManager>();
    P<FakeFileSystem> disk = create<FakeFileSystem>("disk", "mem:", storage, journal);

    Fixture() { manager->addFileSystem(disk.get()); }

    void file(const std::string& name, const std::string& bytes) { storage->put(name, bytes); }
    void folder(const std::string& name) { disk->folders.insert(name); }
    std::string contents(const std::string& name) const { return storage->contents(name); }
    bool exists(const std::string& name) const { return storage->files.count(name) > 0; }
    bool journalHas(const std::string& call) const {
        return std::find(journal.begin(), journal.end(), call) != journal.end();
    }
};

std::string messageOf(const CException& error) {
    return utf8(error.getMessage());
}

}  // namespace

TEST(CFileSystemManager, WithoutFileSystemsServesNothing) {
    P<CFileSystemManager> manager = create<CFileSystemManager>();
    const P<IURI> file = uri("mem:///a.txt");
    const P<IURI> folder = uri("mem:///d/");
    EXPECT_FALSE(manager->supportsURI(*file));
    EXPECT_FALSE(manager->supportsVolumeID(String("osfs:x")));
    EXPECT_FALSE(manager->deleteFile(*file, false));
    EXPECT_FALSE(manager->deleteNonEmptyFolder(*folder, false));
    EXPECT_FALSE(manager->isFile(*file));
    EXPECT_FALSE(manager->isFolder(*folder));
    EXPECT_THROW(manager->createFolder(*folder, false), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getFileInformation(*file), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getFileObject(*file), CURITypeNotSupportedError);
    EXPECT_THROW(manager->isShellURI(*file), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getFileSize(*file), CFileNotFoundError);
    EXPECT_THROW(manager->getVolume(String("osfs:x")), CInvalidVolumeIDError);
    EXPECT_EQ(manager->getRoots()->getCount(), 0);
    EXPECT_EQ(manager->getVolumes(String(""))->getCount(), 0);
    EXPECT_FALSE(manager->getImage());
    EXPECT_FALSE(manager->getStreamFactory(*file));
    EXPECT_THROW(manager->addFileSystem(nullptr), CInvalidArgError);
}

TEST(CFileSystemManager, RoutesToTheNewestOrTheOldestFileSystemThatAccepts) {
    std::vector<std::string> journal;
    P<MemoryStreamFactory> storage = create<MemoryStreamFactory>("mem:");
    storage->put("mem:///a.txt", "x");
    P<CFileSystemManager> manager = create<CFileSystemManager>();
    P<FakeFileSystem> old = create<FakeFileSystem>("old", "mem:", storage, journal);
    P<FakeFileSystem> other = create<FakeFileSystem>("other", "other:", storage, journal);
    P<FakeFileSystem> young = create<FakeFileSystem>("young", "mem:", storage, journal);
    manager->addFileSystem(old.get());
    manager->addFileSystem(other.get());
    manager->addFileSystem(young.get());

    const P<IURI> file = uri("mem:///a.txt");
    const P<IURI> folder = uri("mem:///d/");
    manager->getFileObject(*file);
    manager->getFreeSpace(*file);
    manager->getPathChain(*file);
    manager->getVolumeOfURI(*file);
    manager->createFolderCursor(*folder, String(""));
    manager->createShellFolderCursor(*folder);
    manager->getFileInformation(*file);
    manager->createFolder(*folder, false);
    manager->deleteFile(*file, true);
    manager->deleteFolder(*folder, false);
    manager->isShellURI(*file);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "young getFileObject", "young getFreeSpace", "young getPathChain", "young getVolumeOfURI",
                           "young createFolderCursor", "young createShellFolderCursor", "old getFileInformation",
                           "old createFolder", "old deleteFile mem:///a.txt undoable", "old deleteFolder",
                           "old isShellURI"}));

    journal.clear();
    EXPECT_TRUE(manager->supportsVolumeID(String("other:7")));
    manager->getVolume(String("old:1"));
    EXPECT_EQ(journal, (std::vector<std::string>{"young supportsVolumeID", "other supportsVolumeID",
                                                 "young supportsVolumeID", "other supportsVolumeID",
                                                 "old supportsVolumeID", "old getVolume"}));

    const P<IConstArray> roots = manager->getRoots();
    ASSERT_EQ(roots->getCount(), 3);
    EXPECT_EQ(utf8(roots->get(0)->toString()), "fake:old-root");
    EXPECT_EQ(utf8(roots->get(2)->toString()), "fake:young-root");
    const P<IConstArray> volumes = manager->getVolumes(String("file"));
    ASSERT_EQ(volumes->getCount(), 3);
    EXPECT_EQ(utf8(volumes->get(1)->toString()), "fake:other-volume-file");

    journal.clear();
    storage->put("mem:///a.txt", "x");
    manager->removeFileSystem(young.get());
    manager->getFileObject(*file);
    EXPECT_EQ(journal, (std::vector<std::string>{"old getFileObject"}));
}

TEST(CFileSystemManager, TypedQueriesDecideByTheURIsFormAndNeverThrowForMissingItems) {
    Fixture fx;
    fx.file("mem:///music/a.mp3", "12345");
    fx.folder("mem:///music/");
    struct Case {
        const char* uri;
        bool isFile;
        bool isFolder;
        bool fileQuestionAsked;
        bool folderQuestionAsked;
    };
    const Case cases[] = {
        {"mem:///music/a.mp3", true, false, true, false},    {"mem:///music/", false, true, false, true},
        {"mem:///music", false, false, true, false},         {"mem:///music/a.mp3/", false, false, false, true},
        {"mem:///missing.txt", false, false, true, false},   {"other:///music/", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const P<IURI> item = uri(c.uri);
        fx.journal.clear();
        EXPECT_EQ(fx.manager->isFile(*item), c.isFile);
        EXPECT_EQ(!fx.journal.empty(), c.fileQuestionAsked);
        fx.journal.clear();
        EXPECT_EQ(fx.manager->isFolder(*item), c.isFolder);
        EXPECT_EQ(!fx.journal.empty(), c.folderQuestionAsked);
    }
    EXPECT_EQ(fx.manager->getFileSize(*uri("mem:///music/a.mp3")), 5);
    EXPECT_THROW(fx.manager->getFileSize(*uri("mem:///music/")), CFileNotFoundError);
    EXPECT_THROW(fx.manager->getFileSize(*uri("mem:///music")), CFileNotFoundError);  // a folder, named as a file
    EXPECT_THROW(fx.manager->getFileSize(*uri("mem:///missing.txt")), CFileNotFoundError);
}

TEST(CFileSystemManager, CopiesThroughStreamsInChunksAndReportsProgress) {
    Fixture fx;
    std::string big(150000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 1000);
    fx.file("mem:///in/big.iso", big);
    P<RecordingProgress> progress = create<RecordingProgress>();
    fx.manager->copyFile(*uri("mem:///in/big.iso"), *uri("mem:///out/big.iso"), false, progress.get());
    EXPECT_EQ(fx.contents("mem:///out/big.iso"), big);
    EXPECT_EQ(progress->calls, (std::vector<std::string>{"65536/150000", "131072/150000", "150000/150000"}));
    EXPECT_EQ(fx.storage->lastShareMode, 0);  // the destination, opened last, exclusively
    EXPECT_EQ(fx.storage->lastCreationMode, 2);
    EXPECT_TRUE(fx.journalHas("disk copyFile"));  // asked first, and it left the copy to the manager

    fx.file("mem:///in/empty", "");
    P<RecordingProgress> quiet = create<RecordingProgress>();
    fx.manager->copyFile(*uri("mem:///in/empty"), *uri("mem:///out/empty"), false, quiet.get());
    EXPECT_TRUE(fx.exists("mem:///out/empty"));
    EXPECT_EQ(fx.contents("mem:///out/empty"), "");
    EXPECT_TRUE(quiet->calls.empty());
}

TEST(CFileSystemManager, LeavesTheCopyToADestinationFileSystemThatCopiesItself) {
    Fixture fx;
    fx.disk->copiesItself = true;
    fx.file("mem:///a", "new");
    fx.file("mem:///b", "old");
    fx.manager->copyFile(*uri("mem:///a"), *uri("mem:///b"), false, nullptr);  // no existence check here
    EXPECT_EQ(fx.contents("mem:///b"), "new");
    EXPECT_FALSE(fx.journalHas("disk getFileObject"));
    EXPECT_EQ(fx.storage->tryCalls, 0);
}

TEST(CFileSystemManager, RefusesToOverwriteUnlessAskedAndNamesBothFiles) {
    Fixture fx;
    fx.file("mem:///a.txt", "new");
    fx.file("mem:///b.txt", "old");
    try {
        fx.manager->copyFile(*uri("mem:///a.txt"), *uri("mem:///b.txt"), false, nullptr);
        FAIL() << "no exception";
    } catch (const CFileError& error) {
        EXPECT_EQ(messageOf(error), "Error copying file 'mem:///a.txt' to 'mem:///b.txt'. The file already exists.");
    }
    EXPECT_EQ(fx.contents("mem:///b.txt"), "old");
    fx.manager->copyFile(*uri("mem:///a.txt"), *uri("mem:///b.txt"), true, nullptr);
    EXPECT_EQ(fx.contents("mem:///b.txt"), "new");
}

TEST(CFileSystemManager, RefusesFolderURIsAndEmptyURIsForFiles) {
    Fixture fx;
    const P<IURI> file = uri("mem:///a");
    const P<IURI> folder = uri("mem:///d/");
    const P<IURI> empty = uri("");
    EXPECT_THROW(fx.manager->copyFile(*folder, *file, true, nullptr), CInvalidArgError);
    EXPECT_THROW(fx.manager->copyFile(*file, *folder, true, nullptr), CInvalidArgError);
    EXPECT_THROW(fx.manager->copyFile(*empty, *file, true, nullptr), CInvalidArgError);
    EXPECT_THROW(fx.manager->moveFile(*file, *folder, true), CInvalidArgError);
    EXPECT_THROW(fx.manager->moveFolder(*file, *folder, true), CInvalidArgError);
}

TEST(CFileSystemManager, AnUnreadableSourceLeavesTheDestinationUntouched) {
    Fixture fx;
    fx.file("mem:///keep.txt", "precious");
    EXPECT_THROW(fx.manager->copyFile(*uri("mem:///missing.txt"), *uri("mem:///keep.txt"), true, nullptr),
                 CFileNotFoundError);
    EXPECT_EQ(fx.contents("mem:///keep.txt"), "precious");
}

TEST(CFileSystemManager, ACopyOntoItselfIsRefusedAndKeepsTheFile) {
    Fixture fx;
    fx.file("mem:///same.txt", "content");
    EXPECT_THROW(fx.manager->copyFile(*uri("mem:///same.txt"), *uri("mem:///same.txt"), true, nullptr), CFileError);
    EXPECT_THROW(fx.manager->moveFile(*uri("mem:///same.txt"), *uri("mem:///same.txt"), true), CFileError);
    EXPECT_EQ(fx.contents("mem:///same.txt"), "content");
}

TEST(CFileSystemManager, ACancelledCopyDeletesItsDestinationAndSaysSo) {
    Fixture fx;
    fx.file("mem:///src.bin", std::string(200000, 'x'));
    for (int cancelAt : {1, 2}) {
        SCOPED_TRACE(cancelAt);
        P<RecordingProgress> progress = create<RecordingProgress>();
        progress->cancelAtCall = cancelAt;
        EXPECT_THROW(fx.manager->copyFile(*uri("mem:///src.bin"), *uri("mem:///dst.bin"), false, progress.get()),
                     CCopyCancelledError);
        EXPECT_FALSE(fx.exists("mem:///dst.bin"));
        EXPECT_TRUE(fx.journalHas("disk deleteFile mem:///dst.bin"));
        EXPECT_EQ(progress->calls.size(), static_cast<size_t>(cancelAt));
    }

    P<RecordingProgress> progress = create<RecordingProgress>();
    progress->cancelAtCall = 1;
    EXPECT_FALSE(fx.manager->moveFile(*uri("mem:///src.bin"), *uri("mem:///dst.bin"), false, progress.get()));
    EXPECT_EQ(fx.contents("mem:///src.bin").size(), 200000u);
    EXPECT_FALSE(fx.exists("mem:///dst.bin"));
}

TEST(CFileSystemManager, ASourceThatFailsOrStallsHalfWayEndsTheCopyWithAnError) {
    Fixture fx;
    fx.file("mem:///failing", std::string(100000, 'f'));
    fx.file("mem:///stalling", std::string(100000, 's'));
    fx.storage->scripts["mem:///failing"] = {70000, ScriptedInStream::Mode::kFailAfter};
    fx.storage->scripts["mem:///stalling"] = {70000, ScriptedInStream::Mode::kStallAfter};

    EXPECT_THROW(fx.manager->copyFile(*uri("mem:///failing"), *uri("mem:///out1"), false, nullptr), CStreamError);
    try {
        fx.manager->copyFile(*uri("mem:///stalling"), *uri("mem:///out2"), false, nullptr);
        FAIL() << "no exception";
    } catch (const CStreamError& error) {
        EXPECT_EQ(messageOf(error), "Error reading 'mem:///stalling': the stream delivered no data before its end.");
    }
    EXPECT_THROW(fx.manager->moveFile(*uri("mem:///stalling"), *uri("mem:///out3"), true), CStreamError);
    EXPECT_EQ(fx.contents("mem:///stalling").size(), 100000u);  // a failed move keeps its source
}

TEST(CFileSystemManager, MovesAFileAndDeletesTheSourceUndoably) {
    Fixture fx;
    fx.file("mem:///a/song.flac", "audio");
    EXPECT_TRUE(fx.manager->moveFile(*uri("mem:///a/song.flac"), *uri("mem:///b/song.flac"), false));
    EXPECT_EQ(fx.contents("mem:///b/song.flac"), "audio");
    EXPECT_FALSE(fx.exists("mem:///a/song.flac"));
    EXPECT_TRUE(fx.journalHas("disk deleteFile mem:///a/song.flac undoable"));
}

namespace {

void makeTree(Fixture& fx) {
    fx.folder("mem:///src/");
    fx.folder("mem:///src/sub/");
    fx.folder("mem:///src/sub/deeper/");
    fx.file("mem:///src/top.txt", "top");
    fx.file("mem:///src/sub/mid.txt", "mid");
    fx.file("mem:///src/sub/deeper/low.txt", "low");
}

}  // namespace

TEST(CFileSystemManager, MovesAFolderTreeAndThenDeletesTheSourceTree) {
    Fixture fx;
    makeTree(fx);
    EXPECT_TRUE(fx.manager->moveFolder(*uri("mem:///src/"), *uri("mem:///dst/"), false));
    EXPECT_EQ(fx.contents("mem:///dst/top.txt"), "top");
    EXPECT_EQ(fx.contents("mem:///dst/sub/mid.txt"), "mid");
    EXPECT_EQ(fx.contents("mem:///dst/sub/deeper/low.txt"), "low");
    EXPECT_TRUE(fx.disk->folders.count("mem:///dst/sub/deeper/"));
    EXPECT_FALSE(fx.exists("mem:///src/sub/mid.txt"));
    EXPECT_TRUE(fx.journalHas("disk deleteNonEmptyFolder mem:///src/ undoable"));
}

TEST(CFileSystemManager, MovingOntoAnExistingFolderNeedsOverwriteWhichReplacesTheOldTree) {
    Fixture fx;
    makeTree(fx);
    fx.folder("mem:///dst/");
    fx.file("mem:///dst/stale.txt", "stale");
    try {
        fx.manager->moveFolder(*uri("mem:///src/"), *uri("mem:///dst/"), false);
        FAIL() << "no exception";
    } catch (const CFileError& error) {
        EXPECT_EQ(messageOf(error),
                  "Error moving folder 'mem:///src/' to 'mem:///dst/'. The folder already exists.");
    }
    EXPECT_TRUE(fx.exists("mem:///dst/stale.txt"));

    EXPECT_TRUE(fx.manager->moveFolder(*uri("mem:///src/"), *uri("mem:///dst/"), true));
    EXPECT_FALSE(fx.exists("mem:///dst/stale.txt"));
    EXPECT_EQ(fx.contents("mem:///dst/sub/deeper/low.txt"), "low");
}

TEST(CFileSystemManager, AFileThatFailsDeepInAFolderMoveNamesItsOwnLevelAndKeepsTheSource) {
    Fixture fx;
    makeTree(fx);
    fx.storage->scripts["mem:///src/sub/deeper/low.txt"] = {1, ScriptedInStream::Mode::kFailAfter};
    try {
        fx.manager->moveFolder(*uri("mem:///src/"), *uri("mem:///dst/"), false);
        FAIL() << "no exception";
    } catch (const CFileError& error) {
        EXPECT_EQ(messageOf(error), "Error moving folder 'mem:///src/sub/deeper/' to 'mem:///dst/sub/deeper/'.");
    }
    EXPECT_EQ(fx.contents("mem:///src/sub/deeper/low.txt"), "low");
    EXPECT_EQ(fx.contents("mem:///src/top.txt"), "top");
    EXPECT_FALSE(fx.journalHas("disk deleteNonEmptyFolder mem:///src/ undoable"));
}

TEST(CFileSystemManager, RefusesToMoveAFolderIntoItselfOrOverItsOwnParent) {
    const char* destinations[] = {"mem:///src/", "mem:///src/sub/inner/", "mem:///"};
    for (const char* destination : destinations) {
        SCOPED_TRACE(destination);
        Fixture fx;
        makeTree(fx);
        fx.folder("mem:///");
        const std::string source = std::string(destination) == "mem:///" ? "mem:///src/sub/" : "mem:///src/";
        EXPECT_THROW(fx.manager->moveFolder(*uri(source), *uri(destination), true), CFileError);
        EXPECT_EQ(fx.contents("mem:///src/sub/deeper/low.txt"), "low");
        EXPECT_EQ(fx.contents("mem:///src/top.txt"), "top");
        EXPECT_EQ(fx.storage->files.size(), 3u);
    }
}

TEST(CFileSystemManager, ListensToItsFileSystemsOnlyWhileItHasListeners) {
    class Listener : public CObject, public virtual IFileSystemVolumeListener {
    public:
        Listener(std::string name, std::vector<std::string>& heard, IFileSystem* expectedSource)
            : name(std::move(name)), heard(heard), expectedSource(expectedSource) {}
        void onVolumeAdded(IFileSystem& source, const IURI& volume) override { note(source, volume, "+"); }
        void onVolumeRemoved(IFileSystem& source, const IURI& volume) override { note(source, volume, "-"); }

    private:
        void note(IFileSystem& source, const IURI& volume, const char* sign) {
            heard.push_back(name + sign + textOf(volume) + (&source == expectedSource ? "" : " (wrong source)"));
        }
        std::string name;
        std::vector<std::string>& heard;
        IFileSystem* expectedSource;
    };

    Fixture fx;
    std::vector<std::string> heard;
    P<Listener> first = create<Listener>("first", heard, fx.manager.get());
    P<Listener> second = create<Listener>("second", heard, fx.manager.get());
    EXPECT_EQ(fx.disk->listenerCount(), 0);

    fx.manager->addVolumeListener(first.get());
    fx.manager->addFrailVolumeListener(second.get());
    EXPECT_EQ(fx.disk->listenerCount(), 1);  // subscribed once, frail
    P<FakeFileSystem> stick = create<FakeFileSystem>("stick", "usb:", fx.storage, fx.journal);
    fx.manager->addFileSystem(stick.get());
    EXPECT_EQ(stick->listenerCount(), 1);  // added while listeners exist: subscribed at once

    stick->announce("usb://stick/", true);
    fx.disk->announce("mem:///media/disc/", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"second+usb://stick/", "first+usb://stick/",
                                               "second-mem:///media/disc/", "first-mem:///media/disc/"}));

    fx.manager->removeVolumeListener(first.get());
    EXPECT_EQ(fx.disk->listenerCount(), 1);
    fx.manager->removeVolumeListener(second.get());
    EXPECT_EQ(fx.disk->listenerCount(), 0);
    EXPECT_EQ(stick->listenerCount(), 0);

    fx.manager->addVolumeListener(first.get());
    fx.manager->removeFileSystem(stick.get());
    EXPECT_EQ(stick->listenerCount(), 0);  // a removed file system no longer reports to the manager
    fx.manager.reset();                    // nor does one that outlives it
    EXPECT_EQ(fx.disk->listenerCount(), 0);
}

TEST(CFileSystemManager, TheProcessWideManagerIsOneCFileSystemManager) {
    IFileSystemManager* manager = get<IFileSystemManager>().get();
    EXPECT_NE(dynamic_cast<CFileSystemManager*>(manager), nullptr);
    EXPECT_EQ(get<IFileSystemManager>().get(), manager);
}

TEST(CFileSystemManager, ASourceThatFailsWhileOverwritingKeepsTheOldFileWhole) {
    Fixture fx;
    fx.file("mem:///failing", std::string(100000, 'f'));
    fx.storage->scripts["mem:///failing"] = {70000, ScriptedInStream::Mode::kFailAfter};
    fx.file("mem:///old.bin", "the old content");
    EXPECT_THROW(fx.manager->copyFile(*uri("mem:///failing"), *uri("mem:///old.bin"), true, nullptr), CStreamError);
    EXPECT_EQ(fx.contents("mem:///old.bin"), "the old content");
    // Nothing of the attempt is left beside it, and a new file that failed half way is gone too.
    EXPECT_EQ(fx.storage->files.count("mem:///old.bin"), 1u);
    for (const auto& [name, bytes] : fx.storage->files)
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    EXPECT_THROW(fx.manager->copyFile(*uri("mem:///failing"), *uri("mem:///new.bin"), true, nullptr), CStreamError);
    EXPECT_FALSE(fx.exists("mem:///new.bin"));

    P<RecordingProgress> progress = create<RecordingProgress>();
    progress->cancelAtCall = 1;
    fx.file("mem:///big", std::string(200000, 'b'));
    EXPECT_THROW(fx.manager->copyFile(*uri("mem:///big"), *uri("mem:///old.bin"), true, progress.get()),
                 CCopyCancelledError);
    EXPECT_EQ(fx.contents("mem:///old.bin"), "the old content");

    // A whole copy replaces it.
    fx.manager->copyFile(*uri("mem:///big"), *uri("mem:///old.bin"), true, nullptr);
    EXPECT_EQ(fx.contents("mem:///old.bin"), std::string(200000, 'b'));
}

TEST(CFileSystemManager, ALocalFileIsReplacedByRenamingAWholeCopyOverIt) {
    Fixture fx;
    fx.manager->addFileSystem(create<posix::CFileSystem>().get());
    const std::filesystem::path dir = kiln::test::makeTempDir("replace");
    const std::filesystem::path old = dir / "old.bin";
    kiln::test::writeText(old, "the old content");
    const P<IURI> target = get<IPathes>()->pathToURI(fromUTF8(old.string()));
    fx.file("mem:///failing", std::string(100000, 'f'));
    fx.storage->scripts["mem:///failing"] = {70000, ScriptedInStream::Mode::kFailAfter};
    EXPECT_THROW(fx.manager->copyFile(*uri("mem:///failing"), *target, true, nullptr), CStreamError);
    EXPECT_EQ(kiln::test::readText(old), "the old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    fx.file("mem:///whole", "new content");
    fx.manager->copyFile(*uri("mem:///whole"), *target, true, nullptr);
    EXPECT_EQ(kiln::test::readText(old), "new content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}
