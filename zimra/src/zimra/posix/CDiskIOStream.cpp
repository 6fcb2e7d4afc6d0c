// The read-write disk stream: opening with share and creation modes, and the kernel calls of each operation.
#include "zimra/posix/CDiskIOStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/CStreamClosedError.h"
#include "zimra/CStreamError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IMutexFactory.h"
#include "zimra/StringConversion.h"

namespace zimra::posix {

namespace {

// Another program may hold a file for a moment (a virus scanner, an indexer): a writer waits that long.
constexpr int kLockRetries = 12;
constexpr auto kLockRetryPause = std::chrono::milliseconds(250);

std::string utf8Of(const String& text) {
    const String bytes = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->getByteLength()));
}

String systemText(int error) {
    return fromUTF8(std::system_category().message(error).c_str());
}

void checkCount(int32_t n, const char* method) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String(method));
}

// The flock operation that stands for the share mode; 0 takes no lock.
int lockFor(int32_t shareMode, bool writing) {
    switch (shareMode) {
        case CDiskIOStream::shareNone:
            return LOCK_EX;
        case CDiskIOStream::shareRead:
            return writing ? LOCK_EX : LOCK_SH;
        default:
            return writing ? LOCK_SH : 0;
    }
}

int openRetryingOnSignals(const char* path, int flags) {
    int fd;
    do
        fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Takes the lock; false when another holder kept it past the retry budget.
bool takeLock(int fd, int operation, int retries) {
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A file system without locks (some network mounts) cannot share-check; the file still opens.
        if (errno != EWOULDBLOCK)
            return true;
        if (retries-- <= 0)
            return false;
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

}  // namespace

CDiskIOStream::CDiskIOStream(const IURI& given, int32_t shareMode, int32_t openMode, int32_t access,
                             bool removeOnClose)
    : uri(given.clone()), deleteOnClose(removeOnClose) {
    // The path service refuses other schemes, other hosts and paths that would carry a NUL.
    const String local = get<IPathes>()->uriToPath(given, false);
    if (local->isNull() || local->isEmpty())
        throw CFileNotFoundError(&given);
    path = utf8Of(local);
    if (shareMode < shareNone || shareMode > shareReadWrite)
        throw CInvalidArgError(String(), String());
    if (openMode < openExisting || openMode > openAlways)
        throw CInvalidArgError(String(), String());
    if (access < accessRead || access > (accessRead | accessWrite))
        throw CInvalidArgError(String(), String());

    const bool writing = (access & accessWrite) != 0;
    int flags = O_CLOEXEC | O_NOCTTY;
    flags |= access == accessRead ? O_RDONLY : access == accessWrite ? O_WRONLY : O_RDWR;
    // createAlways truncates only once the lock is held, so a file another stream holds stays whole.
    if (openMode != openExisting)
        flags |= O_CREAT;

    const int opened = openRetryingOnSignals(path.c_str(), flags);
    if (opened < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw CFileNotFoundError(&given);
        if (error == EACCES || error == EPERM || error == EROFS || error == EISDIR)
            throw CFileAccessDeniedError(&given);
        throw CFileError(String("Could not open the file '%URI%': ") + systemText(error) + u".", &given);
    }
    fd = opened;
    try {
        struct stat info;
        if (::fstat(fd, &info) != 0)
            throw CFileError(String("Could not open the file '%URI%': ") + systemText(errno) + u".", &given);
        // A folder is no file: reading it would fail on every call.
        if (S_ISDIR(info.st_mode))
            throw CFileAccessDeniedError(&given);
        const int lock = lockFor(shareMode, writing);
        const int retries = writing && shareMode != shareReadWrite ? kLockRetries : 0;
        if (lock != 0 && !takeLock(fd, lock, retries))
            throw CFileError(String("The file '%URI%' is being used by another stream."), &given);
        if (openMode == createAlways && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0)
            throw CFileError(String("Could not empty the file '%URI%': ") + systemText(errno) + u".", &given);
        mutex = createMutex();
    } catch (...) {
        ::close(fd);
        fd = -1;
        throw;
    }
}

CDiskIOStream::~CDiskIOStream() {
    if (fd >= 0) {
        if (deleteOnClose)
            unlinkOwnFile();
        ::close(fd);
    }
}

void CDiskIOStream::unlinkOwnFile() const {
    struct stat open;
    struct stat named;
    if (::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino)
        ::unlink(path.c_str());
}

int CDiskIOStream::openDescriptor() const {
    if (fd < 0)
        throw CStreamClosedError();
    return fd;
}

void CDiskIOStream::throwIOError(const char* operation, int error) const {
    throw CStreamError(String("Could not ") + String(operation) + String(" the file '%URI%': ") +
                           systemText(error) + u".",
                       uri.get());
}

int64_t CDiskIOStream::seekTo(int64_t offset, int whence, const char* operation) {
    CScopedLock lock(mutex);
    const off_t result = ::lseek(openDescriptor(), static_cast<off_t>(offset), whence);
    if (result < 0)
        throwIOError(operation, errno);
    return result;
}

int64_t CDiskIOStream::getPosition() {
    return seekTo(0, SEEK_CUR, "get the position in");
}

int64_t CDiskIOStream::getSize() {
    CScopedLock lock(mutex);
    struct stat info;
    if (::fstat(openDescriptor(), &info) != 0)
        throwIOError("get the size of", errno);
    return info.st_size;
}

bool CDiskIOStream::isClosed() {
    CScopedLock lock(mutex);
    return fd < 0;
}

void CDiskIOStream::close() {
    CScopedLock lock(mutex);
    if (fd < 0)
        return;
    if (deleteOnClose)
        unlinkOwnFile();
    const int result = ::close(fd);
    const int error = errno;
    fd = -1;
    // After EINTR the descriptor is gone all the same on Linux, and nothing was lost.
    if (result != 0 && error != EINTR)
        throwIOError("close", error);
}

P<IURI> CDiskIOStream::getURI() {
    return uri->clone();
}

int32_t CDiskIOStream::read(void* destination, int32_t n) {
    checkCount(n, "read");
    CScopedLock lock(mutex);
    const int descriptor = openDescriptor();
    ssize_t got;
    do
        got = ::read(descriptor, destination, static_cast<size_t>(n));
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throwIOError("read", errno);
    return static_cast<int32_t>(got);
}

int32_t CDiskIOStream::readSome(void* destination, int32_t n) {
    return read(destination, n);
}

void CDiskIOStream::readFully(void* destination, int32_t n) {
    checkCount(n, "readFully");
    CScopedLock lock(mutex);
    auto* bytes = static_cast<unsigned char*>(destination);
    int32_t done = 0;
    while (done < n) {
        const int32_t got = read(bytes + done, n - done);
        if (got == 0)
            throw CEndOfStreamError(uri.get());
        done += got;
    }
}

void CDiskIOStream::skipFully(int32_t n) {
    checkCount(n, "skipFully");
    seekRelative(n);
}

int32_t CDiskIOStream::skip(int32_t n) {
    checkCount(n, "skip");
    CScopedLock lock(mutex);
    const int64_t left = getSize() - getPosition();
    // Past the end nothing is left; the count never turns negative.
    const int32_t count = left <= 0 ? 0 : left < n ? static_cast<int32_t>(left) : n;
    seekRelative(count);
    return count;
}

int32_t CDiskIOStream::skipSome(int32_t n) {
    return skip(n);
}

bool CDiskIOStream::isEndOfStream() {
    CScopedLock lock(mutex);
    return getPosition() >= getSize();
}

void CDiskIOStream::writeFully(const void* source, int32_t n) {
    checkCount(n, "writeFully");
    CScopedLock lock(mutex);
    const int descriptor = openDescriptor();
    const auto* bytes = static_cast<const unsigned char*>(source);
    int32_t done = 0;
    // A short write is followed by another, which reports why the rest did not fit.
    while (done < n) {
        const ssize_t put = ::write(descriptor, bytes + done, static_cast<size_t>(n - done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throwIOError("write to", errno);
        }
        if (put == 0)
            throwIOError("write to", EIO);
        done += static_cast<int32_t>(put);
    }
}

int32_t CDiskIOStream::write(const void* source, int32_t n) {
    writeFully(source, n);
    return n;
}

void CDiskIOStream::flush() {
    CScopedLock lock(mutex);
    const int descriptor = openDescriptor();
    int result;
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    // Devices and pipes that cannot be synchronised have nothing to flush; every other failure (a delayed
    // write error above all) is reported.
    if (result != 0 && errno != EINVAL && errno != EROFS)
        throwIOError("flush", errno);
}

P<IStreamMarker> CDiskIOStream::createMarker() {
    return create<CMarker>(getPosition());
}

void CDiskIOStream::reset(const P<IStreamMarker>& marker) {
    if (!marker)
        throw CInvalidArgError(String("marker"), String("reset"));
    IMarker* own = checkedCast<IMarker>(static_cast<IBase*>(marker.get()));
    seek(own->getPosition());
}

void CDiskIOStream::seek(int64_t position) {
    seekTo(position, SEEK_SET, "seek in");
}

void CDiskIOStream::seekFromEnd(int64_t offset) {
    seekTo(offset, SEEK_END, "seek in");
}

void CDiskIOStream::seekRelative(int64_t offset) {
    seekTo(offset, SEEK_CUR, "seek in");
}

}  // namespace zimra::posix
