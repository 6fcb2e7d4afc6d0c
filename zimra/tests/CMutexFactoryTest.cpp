// Process-local and named mutexes: re-entrance, exclusion between threads and processes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "zimra/CException.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/posix/CGlobalMutexImpl.h"
#include "zimra/posix/CMutexFactory.h"

using namespace zimra;

namespace {

bool tryLockOnOtherThread(IMutex* mutex) {
    bool locked = false;
    std::thread([&] {
        locked = mutex->tryLock(0);
        if (locked)
            mutex->unlock();
    }).join();
    return locked;
}

}  // namespace

TEST(CMutexFactory, LocalMutexIsReentrantAndExcludesOtherThreads) {
    P<IMutex> mutex = createMutex();
    mutex->lock();
    mutex->lock();
    EXPECT_FALSE(tryLockOnOtherThread(mutex.get()));
    mutex->unlock();
    EXPECT_FALSE(tryLockOnOtherThread(mutex.get()));
    mutex->unlock();
    EXPECT_TRUE(tryLockOnOtherThread(mutex.get()));
}

TEST(CMutexFactory, GlobalMutexesOfOneNameExcludeEachOther) {
    P<IMutexFactory> factory = create<posix::CMutexFactory>();
    P<IMutex> first = factory->createGlobalMutex("Global\\kiln test/one");
    P<IMutex> second = factory->createGlobalMutex("Global\\kiln test/one");
    P<IMutex> unrelated = factory->createGlobalMutex("Global\\kiln test%2Fone");

    first->lock();
    first->lock();  // re-entrant for its owner
    EXPECT_FALSE(second->tryLock(0));
    EXPECT_FALSE(second->tryLock(20));
    EXPECT_TRUE(unrelated->tryLock(0));
    unrelated->unlock();
    first->unlock();
    EXPECT_FALSE(tryLockOnOtherThread(second.get()));
    first->unlock();
    EXPECT_TRUE(second->tryLock(0));
    second->unlock();
}

TEST(CMutexFactory, GlobalMutexAbandonedByADeadProcessIsAcquired) {
    P<IMutexFactory> factory = create<posix::CMutexFactory>();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        P<IMutex> held = factory->createGlobalMutex("abandoned");
        held->lock();
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        pause();  // killed while owning the mutex
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    P<IMutex> mutex = factory->createGlobalMutex("abandoned");
    EXPECT_FALSE(mutex->tryLock(0));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    mutex->lock();
    mutex->unlock();
    close(ready[0]);
    close(ready[1]);
}

TEST(CMutexFactory, GlobalMutexThatCannotBeCreatedThrows) {
    setenv("XDG_RUNTIME_DIR", "/proc/no-such-folder", 1);
    try {
        posix::CGlobalMutexImpl mutex("x");
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_STREQ(error.what(), "Error createing global mutex x");
    }
}

TEST(CMutexFactory, GlobalMutexFallbackFolderMustBePrivateToTheUser) {
    // Without XDG_RUNTIME_DIR the lock files go to a folder of our own under /tmp.
    unsetenv("XDG_RUNTIME_DIR");
    const std::string base = "/tmp/kilnworks27-" + std::to_string(::geteuid());
    const bool existed = std::filesystem::exists(base);
    {
        posix::CGlobalMutexImpl mutex("fallback");
        mutex.lock();
        mutex.unlock();
    }
    struct stat info {};
    ASSERT_EQ(::lstat(base.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    if (::geteuid() == 0) {
        // Another user's folder in its place (made before us) is refused, never used.
        ASSERT_EQ(::chown(base.c_str(), 65534, 65534), 0);
        EXPECT_THROW(posix::CGlobalMutexImpl("taken"), CException);
        ASSERT_EQ(::chown(base.c_str(), 0, 0), 0);
    }
    if (!existed)
        std::filesystem::remove_all(base);
}
