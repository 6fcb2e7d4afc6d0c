// Named mutexes over flock(2) on files in $XDG_RUNTIME_DIR/kilnworks27.
#include "zimra/posix/CGlobalMutexImpl.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "zimra/CException.h"

namespace zimra::posix {

namespace {

std::string runtimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = (runtime && *runtime) ? std::string(runtime)
                                             : "/tmp/kilnworks27-" + std::to_string(::getuid());
    if (!(runtime && *runtime))
        ::mkdir(base.c_str(), 0700);
    std::string folder = base + "/kilnworks27";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

bool tryFileLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace

std::string CGlobalMutexImpl::lockFilePath(const std::string& name) {
    std::string file;
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (plain) {
            file += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            file += escaped;
        }
    }
    return runtimeFolder() + "/" + file + ".lock";
}

CGlobalMutexImpl::CGlobalMutexImpl(const std::string& name) : name(name) {
    const std::string path = lockFilePath(name);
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
