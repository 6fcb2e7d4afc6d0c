// The memory object swapper and its swap files: timing by a fake clock, safe writes, a full disk.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "testsupport/TempHome.h"
#include "zimra/CDynamicMemoryObjectSwapper.h"
#include "zimra/CError.h"
#include "zimra/CFileError.h"
#include "zimra/CSingleFileSwapStorageManager.h"
#include "zimra/Create.h"
#include "zimra/posix/CTimeManager.h"

using namespace zimra;
namespace fs = std::filesystem;

namespace {

class FakeClock : public posix::CTimeManager {
public:
    int64_t nowMillis() override { return now; }
    int64_t now = 5000000;
};

// Holds its data as a string; counts the swapper's calls and records what it was given back.
class Swappable : public CObject, public virtual IDynamicMemoryObject {
public:
    explicit Swappable(std::string data) : data(std::move(data)) {}
    void swapOut(IOutStream& out) override {
        ++swapOuts;
        out.writeFully(data.data(), static_cast<int32_t>(data.size()));
    }
    void releaseSwappedData() override {
        std::lock_guard<std::mutex> held(mutex);
        written = data;
        data.clear();
        data.shrink_to_fit();
        released = true;
        changed.notify_all();
    }
    void swapIn(IInStream& in) override {
        ++swapIns;
        std::string back(static_cast<size_t>(in.getSize()), '\0');
        in.readFully(back.data(), static_cast<int32_t>(back.size()));
        data = back;
    }

    std::string data;
    std::string written;
    int swapOuts = 0;
    int swapIns = 0;
    bool released = false;
    std::mutex mutex;
    std::condition_variable changed;
};

// Storage that fails like a full disk, or hands out blocks in memory.
class FakeStorage : public CObject, public virtual ISwapStorageManager {
public:
    class Block : public CObject, public virtual ISwapStorageBlock {
    public:
        Block(FakeStorage& owner, uint64_t size) : owner(owner), size(size) {}
        uint64_t getSize() override { return size; }
        uint64_t getAllocatedSize() override { return size; }
        void read(void* buffer) override {
            if (owner.failReads)
                throw CError(String("read failed"), String());
            std::memcpy(buffer, bytes.data(), bytes.size());
        }
        void write(const void* data) override {
            if (owner.failWrites)
                throw CFileError(String("No space left on device"), nullptr);
            bytes.assign(static_cast<const char*>(data), size);
        }

    private:
        FakeStorage& owner;
        uint64_t size;
        std::string bytes;
    };
    P<ISwapStorageBlock> createBlock(int32_t n) override { return create<Block>(*this, static_cast<uint64_t>(n)); }
    bool failWrites = false;
    bool failReads = false;
};

std::vector<fs::path> swapFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
    }
    return files;
}

// "crvswap_" + eight upper-case hexadecimal digits + ".swp"
bool isSwapFileName(const std::string& name) {
    if (name.size() != 20 || name.rfind("crvswap_", 0) != 0 || name.substr(16) != ".swp")
        return false;
    return std::all_of(name.begin() + 8, name.begin() + 16,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::string patterned(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// A swapper whose worker turns the test runs itself, over swap files in a private folder.
class MemorySwapper : public ::testing::Test {
protected:
    void SetUp() override {
        swapper = create<CDynamicMemoryObjectSwapper>(create<CSingleFileSwapStorageManager>(folder.string()), clock);
        swapper->setWorkerDisabled(true);
    }
    void turn() { swapper->getWorker()->work(); }

    fs::path folder = kiln::test::makeTempDir("swap") / "files";
    P<FakeClock> clock = create<FakeClock>();
    P<CDynamicMemoryObjectSwapper> swapper;
};

}  // namespace

TEST_F(MemorySwapper, SwapsOutOnlyAfterTheDelay) {
    P<Swappable> object = create<Swappable>("frame");
    const uint64_t key = swapper->addObject(object, false);
    clock->now += 59000;
    turn();
    EXPECT_FALSE(swapper->isSwappedOut(key));
    clock->now += 1001;
    turn();
    EXPECT_TRUE(swapper->isSwappedOut(key));
    EXPECT_TRUE(object->data.empty());
}

TEST_F(MemorySwapper, SwapNowWritesAFileAndRetrieveGivesTheSameBytesBack) {
    const std::string bytes = patterned(300000);
    P<Swappable> object = create<Swappable>(bytes);
    const uint64_t key = swapper->addObject(object, true);
    turn();
    ASSERT_TRUE(swapper->isSwappedOut(key));
    EXPECT_TRUE(object->data.empty());

    const auto files = swapFiles(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(isSwapFileName(files[0].filename().string())) << files[0];
    EXPECT_EQ(fs::file_size(files[0]), bytes.size());
    struct stat info {};
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(files[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);

    P<IDynamicMemoryObject> back = swapper->retrieveObject(key);
    EXPECT_EQ(back.get(), static_cast<IDynamicMemoryObject*>(object.get()));
    EXPECT_EQ(object->swapIns, 1);
    EXPECT_TRUE(object->data == bytes);
    EXPECT_TRUE(swapFiles(folder).empty());
    try {
        swapper->retrieveObject(key);
        ADD_FAILURE() << "retrieved twice";
    } catch (const CError& error) {
        EXPECT_EQ(streamtest::utf8(error.getMessage()),
                  "CDynamicMemoryObjectSwapper::retrieveObject could not find object for key");
    }
}

TEST_F(MemorySwapper, RemoveDeletesTheFileWithoutSwappingIn) {
    P<Swappable> object = create<Swappable>("abc");
    const uint64_t key = swapper->addObject(object, true);
    const uint64_t other = swapper->addObject(object, false);
    EXPECT_NE(key, other);
    turn();
    ASSERT_EQ(swapFiles(folder).size(), 1u);
    swapper->removeObject(12345678);  // unknown: nothing happens
    swapper->removeObject(key);
    EXPECT_TRUE(swapFiles(folder).empty());
    EXPECT_EQ(object->swapIns, 0);
    EXPECT_EQ(swapper->retrieveObject(other).get(), static_cast<IDynamicMemoryObject*>(object.get()));
}

TEST_F(MemorySwapper, NothingIsSwappedAfterStop) {
    swapper->stop();
    P<Swappable> object = create<Swappable>("abc");
    const uint64_t key = swapper->addObject(object, true);
    clock->now += 120000;
    turn();
    EXPECT_FALSE(swapper->isSwappedOut(key));
    EXPECT_EQ(object->swapOuts, 0);
}

TEST(MemorySwapperFailures, FailedWriteKeepsTheDataInMemoryAndRetriesOneDelayLater) {
    P<FakeClock> clock = create<FakeClock>();
    P<FakeStorage> storage = create<FakeStorage>();
    storage->failWrites = true;
    P<CDynamicMemoryObjectSwapper> swapper = create<CDynamicMemoryObjectSwapper>(storage, clock);
    swapper->setWorkerDisabled(true);
    P<Swappable> object = create<Swappable>("precious");
    const uint64_t key = swapper->addObject(object, true);
    swapper->getWorker()->work();
    EXPECT_FALSE(swapper->isSwappedOut(key));
    EXPECT_FALSE(object->released);
    EXPECT_EQ(object->data, "precious");

    storage->failWrites = false;
    clock->now += 30000;
    swapper->getWorker()->work();
    EXPECT_EQ(object->swapOuts, 1);  // not hammering the storage on every turn
    clock->now += 30001;
    swapper->getWorker()->work();
    EXPECT_TRUE(swapper->isSwappedOut(key));

    // A failed read keeps the entry, swapped out, so the data can still be had.
    storage->failReads = true;
    EXPECT_THROW(swapper->retrieveObject(key), CError);
    EXPECT_TRUE(swapper->isSwappedOut(key));
    storage->failReads = false;
    swapper->retrieveObject(key);
    EXPECT_EQ(object->data, "precious");
}

TEST_F(MemorySwapper, FullDiskKeepsTheDataInMemory) {
    const fs::path small = kiln::test::makeTempDir("tmpfs");
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};

    P<CDynamicMemoryObjectSwapper> onSmallDisk =
        create<CDynamicMemoryObjectSwapper>(create<CSingleFileSwapStorageManager>(small.string()), clock);
    onSmallDisk->setWorkerDisabled(true);
    const std::string bytes = patterned(1 << 20);
    P<Swappable> big = create<Swappable>(bytes);
    P<Swappable> fits = create<Swappable>("small enough");
    const uint64_t bigKey = onSmallDisk->addObject(big, true);
    const uint64_t fitsKey = onSmallDisk->addObject(fits, true);
    onSmallDisk->getWorker()->work();

    EXPECT_FALSE(onSmallDisk->isSwappedOut(bigKey));
    EXPECT_FALSE(big->released);
    EXPECT_TRUE(big->data == bytes);
    EXPECT_TRUE(onSmallDisk->isSwappedOut(fitsKey));
    EXPECT_EQ(swapFiles(small).size(), 1u);  // the failed file was removed
    onSmallDisk->retrieveObject(bigKey);
    EXPECT_EQ(big->swapIns, 0);
    EXPECT_TRUE(big->data == bytes);
    onSmallDisk.reset();
    EXPECT_TRUE(swapFiles(small).empty());
}

TEST(CSingleFileSwapStorageManager, ReadingFailsClearlyWithoutOrWithADamagedFile) {
    const fs::path folder = kiln::test::makeTempDir("swap");
    P<CSingleFileSwapStorageManager> storage = create<CSingleFileSwapStorageManager>(folder.string());
    P<ISwapStorageBlock> block = storage->createBlock(4);
    char buffer[4];
    try {
        block->read(buffer);
        ADD_FAILURE() << "read an unwritten block";
    } catch (const CError& error) {
        EXPECT_EQ(streamtest::utf8(error.getMessage()), "uri was not initialized");
    }
    block->write("abcd");
    const auto files = swapFiles(folder);
    ASSERT_EQ(files.size(), 1u);
    fs::resize_file(files[0], 2);
    EXPECT_THROW(block->read(buffer), CFileError);
    block.reset();
    EXPECT_TRUE(swapFiles(folder).empty());

    EXPECT_EQ(CSingleFileSwapStorageManager::defaultFolder(),
              std::string(std::getenv("XDG_CACHE_HOME")) + "/kilnworks27");
}

TEST(CDynamicMemoryObjectSwapper, BackgroundWorkerSwapsOutAndStops) {
    const fs::path folder = kiln::test::makeTempDir("swap");
    P<CDynamicMemoryObjectSwapper> swapper =
        create<CDynamicMemoryObjectSwapper>(create<CSingleFileSwapStorageManager>(folder.string()));
    P<Swappable> object = create<Swappable>("on its own thread");
    const uint64_t key = swapper->addObject(object, true);
    {
        std::unique_lock<std::mutex> held(object->mutex);
        // Waits for the event, not for a time: the limit only keeps a broken build from hanging.
        ASSERT_TRUE(object->changed.wait_for(held, std::chrono::seconds(30), [&] { return object->released; }));
    }
    swapper->stop();
    EXPECT_TRUE(swapper->isSwappedOut(key));
    swapper->retrieveObject(key);
    EXPECT_EQ(object->data, "on its own thread");
}
