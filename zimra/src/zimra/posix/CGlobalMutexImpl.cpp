// Named mutexes over flock(2) on files in $XDG_RUNTIME_DIR/kilnworks27.
#include "zimra/posix/CGlobalMutexImpl.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "zimra/CException.h"
#include "zimra/posix/RuntimeFolder.h"

namespace zimra::posix {

namespace {

bool tryFileLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace

std::string CGlobalMutexImpl::lockFilePath(const std::string& name) {
    return privateRuntimeFolder() + "/" + runtimeFileName(name) + ".lock";
}

CGlobalMutexImpl::CGlobalMutexImpl(const std::string& name) : name(name) {
    std::string path;
    try {
        path = lockFilePath(name);
    } catch (const CException&) {
        // The runtime folder is missing or not private to us.
        throw CException("Error createing global mutex " + name, "");
    }
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw CException("Error createing global mutex " + name, "");
}

CGlobalMutexImpl::~CGlobalMutexImpl() {
    if (fd >= 0)
        ::close(fd);
}

void CGlobalMutexImpl::lock() {
    threadLock.lock();
    if (depth == 0) {
        int result;
        while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            threadLock.unlock();
            throw CException("Error locking global mutex " + name, "");
        }
    }
    ++depth;
}

void CGlobalMutexImpl::unlock() {
    if (--depth == 0)
        ::flock(fd, LOCK_UN);
    threadLock.unlock();
}

bool CGlobalMutexImpl::tryLock(int32_t milliseconds) {
    // Neither lock has a timed wait that serves both: poll until the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0);
    auto waitOrGiveUp = [&deadline] {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    while (!threadLock.try_lock()) {
        if (!waitOrGiveUp())
            return false;
    }
    if (depth == 0) {
        while (!tryFileLock(fd)) {
            if (!waitOrGiveUp()) {
                threadLock.unlock();
                return false;
            }
        }
    }
    ++depth;
    return true;
}

}  // namespace zimra::posix
