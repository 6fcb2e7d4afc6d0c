// Swap storage with one file per swapped object, "crvswap_" + eight hexadecimal digits + ".swp".
#include "zimra/CSingleFileSwapStorageManager.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <cstring>

#include "MessageText.h"
#include "zimra/CError.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CFileError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/ISystem.h"

namespace zimra {

namespace {

P<CURI> uriOf(const std::string& path) {
    return create<CURI>(String("file"), fromUTF8(path), String(u""), String(), String(), String(),
                        String());
}

[[noreturn]] void failOn(const std::string& path, const char* what, int error) {
    const std::string message = std::string(what) + " '%URI%': " + std::strerror(error);
    P<CURI> uri = uriOf(path);
    throw CFileError(fromUTF8(message), uri.get());
}

// mkdir -p with the user's own rights; an existing folder is fine.
void makeFolder(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            failOn(part, "Could not create the folder", errno);
        if (slash == std::string::npos)
            break;
    }
}

uint32_t randomNumber() {
    uint32_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
        value = static_cast<uint32_t>(std::rand());
    return value;
}

}  // namespace

CSingleFileSwapStorageManager::CSingleFileSwapStorageManager(std::string folder)
    : folder(folder.empty() ? defaultFolder() : std::move(folder)) {}

std::string CSingleFileSwapStorageManager::defaultFolder() {
    P<CURI> folder = get<ISystem>()->getTempFolder();
    std::string path = detail::utf8Of(get<IPathes>()->uriToPath(*folder, false));
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

P<ISwapStorageBlock> CSingleFileSwapStorageManager::createBlock(int32_t bytes) {
    return create<CSwapStorageBlock>(folder, static_cast<uint64_t>(bytes < 0 ? 0 : bytes));
}

CSingleFileSwapStorageManager::CSwapStorageBlock::CSwapStorageBlock(std::string folder, uint64_t size)
    : folder(std::move(folder)), size(size) {}

CSingleFileSwapStorageManager::CSwapStorageBlock::~CSwapStorageBlock() {
    if (!path.empty())
        ::unlink(path.c_str());
}

void CSingleFileSwapStorageManager::CSwapStorageBlock::write(const void* data) {
    makeFolder(folder);
    std::string name;
    int fd = -1;
    // A name that exists already (a leftover, or a file planted there) is never opened: draw again.
    for (int attempt = 0; fd < 0; ++attempt) {
        char file[32];
        std::snprintf(file, sizeof file, "crvswap_%08X.swp", randomNumber());
        name = folder + "/" + file;
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno != EEXIST || attempt >= 100))
            failOn(name, "Could not create the swap file", errno);
    }
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(name.c_str());
        failOn(name, "Could not write the swap file", error);
    };
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            fail(ENOSPC);
        done += static_cast<uint64_t>(n);
    }
    // The caller frees its copy of the bytes once this returns: they must be on the disk by then.
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        failOn(name, "Could not write the swap file", error);
    }
    if (!path.empty())
        ::unlink(path.c_str());
    path = name;
}

void CSingleFileSwapStorageManager::CSwapStorageBlock::read(void* buffer) {
    if (path.empty())
        throw CError(String("uri was not initialized"), String(u""));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        failOn(path, "Could not open the swap file", errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || static_cast<uint64_t>(info.st_size) != size) {
        ::close(fd);
        P<CURI> uri = uriOf(path);
        throw CFileCorruptedError(uri.get());
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : 0;
            ::close(fd);
            if (error == 0) {
                P<CURI> uri = uriOf(path);
                throw CFileCorruptedError(uri.get());
            }
            failOn(path, "Could not read the swap file", error);
        }
        done += static_cast<uint64_t>(n);
    }
    ::close(fd);
}

}  // namespace zimra
