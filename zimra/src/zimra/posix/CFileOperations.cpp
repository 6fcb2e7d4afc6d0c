// Copies, moves, deletions and unique names on POSIX paths, done so that a failure never costs data.
#include "zimra/posix/CFileOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "zimra/CMersenneTwisterRandomNumberGenerator.h"
#include "zimra/Create.h"

namespace zimra::posix {

namespace {

using Outcome = CFileOperations::Outcome;

constexpr size_t kCopyBufferSize = 1 << 20;
// Room left in a name for the temporary names made beside it.
constexpr size_t kMaxTempNameStem = 200;

class FdGuard {
public:
    explicit FdGuard(int fd) : fd(fd) {}
    ~FdGuard() {
        if (fd >= 0)
            ::close(fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd; }
    // Closes now and reports the close's own error (a delayed write error shows here).
    int close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd;
};

Outcome fail(int error, const std::string& path) {
    return Outcome{error, path};
}

std::string withoutTrailingSlashes(const std::string& path) {
    std::string result = path;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// "folder/.name.kiln-" for the temporary names beside a destination, cut at a character boundary so that
// the whole name stays within the file system's limit.
std::string tempStemBeside(const std::string& target) {
    std::string name = CFileOperations::nameOf(target);
    if (name.size() > kMaxTempNameStem) {
        size_t cut = kMaxTempNameStem;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return join(CFileOperations::folderOf(withoutTrailingSlashes(target)), "." + name + ".kiln-");
}

// A new empty file beside target, open for writing; -1 with errno set when none can be made.
int createTempFileBeside(const std::string& target, std::string& tempPath) {
    std::string pattern = tempStemBeside(target) + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        tempPath = pattern;
    return fd;
}

// A new empty folder beside target; false with errno set when none can be made.
bool createTempFolderBeside(const std::string& target, std::string& tempPath) {
    std::string pattern = tempStemBeside(target) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return false;
    tempPath = pattern;
    return true;
}

int renameOver(const std::string& source, const std::string& target) {
    return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// rename that never replaces anything.
int renameNoReplace(const std::string& source, const std::string& target) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return error;
    // A file system that cannot refuse by itself: look first. Only a creation between the look and the
    // rename can still be replaced.
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0)
        return EEXIST;
    return renameOver(source, target);
}

int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

Outcome copyData(int in, int out, int64_t total, const CFileOperations::Progress& progress,
                 const std::string& source, const std::string& target) {
    if (progress && !progress(0, total))
        return fail(ECANCELED, target);
    std::vector<char> buffer(kCopyBufferSize);
    int64_t done = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, source);
        }
        if (got == 0)
            return {};
        if (const int error = writeAll(out, buffer.data(), static_cast<size_t>(got)))
            return fail(error, target);
        done += got;
        if (progress && !progress(done, total > done ? total : done))
            return fail(ECANCELED, target);
    }
}

void copyAttributes(int out, const struct stat& info) {
    // Failures here cost no data; a file system without modes or times still gets the copy.
    (void)::fchmod(out, info.st_mode & 0777);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    (void)::futimens(out, times);
}

// The names in an open folder, read before anything in it changes.
bool listFolder(int folderFd, std::vector<std::string>& names) {
    const int own = ::dup(folderFd);
    if (own < 0)
        return false;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return false;
    }
    errno = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, ".."))
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return error == 0;
}

Outcome removeContents(int folderFd, const std::string& folderPath) {
    std::vector<std::string> names;
    if (!listFolder(folderFd, names))
        return fail(errno, folderPath);
    for (const std::string& name : names) {
        const std::string path = join(folderPath, name);
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return fail(errno, path);
        }
        if (S_ISDIR(info.st_mode)) {
            const int child = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                if (errno == ENOENT)
                    continue;
                return fail(errno, path);
            }
            FdGuard guard(child);
            const Outcome inner = removeContents(child, path);
            if (!inner.ok())
                return inner;
            if (::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                return fail(errno, path);
        } else if (::unlinkat(folderFd, name.c_str(), 0) != 0 && errno != ENOENT) {
            return fail(errno, path);
        }
    }
    return {};
}

// Copies the contents of the open source folder into the existing target folder.
Outcome copyContents(int sourceFd, const std::string& sourcePath, const std::string& targetPath) {
    std::vector<std::string> names;
    if (!listFolder(sourceFd, names))
        return fail(errno, sourcePath);
    for (const std::string& name : names) {
        const std::string from = join(sourcePath, name);
        const std::string to = join(targetPath, name);
        struct stat info {};
        if (::fstatat(sourceFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(errno, from);
        if (S_ISDIR(info.st_mode)) {
            const int child = ::openat(sourceFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                return fail(errno, from);
            FdGuard guard(child);
            if (::mkdir(to.c_str(), 0700) != 0)
                return fail(errno, to);
            const Outcome inner = copyContents(child, from, to);
            if (!inner.ok())
                return inner;
            (void)::chmod(to.c_str(), info.st_mode & 07777);
        } else if (S_ISREG(info.st_mode)) {
            const int in = ::openat(sourceFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (in < 0)
                return fail(errno, from);
            FdGuard inGuard(in);
            const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (out < 0)
                return fail(errno, to);
            FdGuard outGuard(out);
            const Outcome copied = copyData(in, out, info.st_size, nullptr, from, to);
            if (!copied.ok())
                return copied;
            copyAttributes(out, info);
            if (const int error = outGuard.close())
                return fail(error, to);
        } else if (S_ISLNK(info.st_mode)) {
            std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
            const ssize_t length = ::readlinkat(sourceFd, name.c_str(), link.data(), link.size());
            if (length < 0)
                return fail(errno, from);
            if (static_cast<size_t>(length) >= link.size())
                return fail(ENAMETOOLONG, from);
            if (::symlink(std::string(link.data(), static_cast<size_t>(length)).c_str(), to.c_str()) != 0)
                return fail(errno, to);
        } else {
            // Devices, pipes and sockets cannot be carried to another file system by copying.
            return fail(ENOTSUP, from);
        }
    }
    return {};
}

// Sets the existing target folder aside, puts source in its place and only then deletes the old one; when
// the source cannot take the place, the old folder goes back.
Outcome replaceFolder(const std::string& source, const std::string& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0)
        return fail(errno, target);
    if (!S_ISDIR(info.st_mode))
        return fail(ENOTDIR, target);
    std::string aside;
    if (!createTempFolderBeside(target, aside))
        return fail(errno, target);
    // A folder renamed over an empty folder replaces it in one step.
    if (const int error = renameOver(target, aside)) {
        ::rmdir(aside.c_str());
        return fail(error, target);
    }
    if (const int error = renameNoReplace(source, target)) {
        (void)renameNoReplace(aside, target);
        return fail(error, source);
    }
    (void)CFileOperations::deleteTree(aside);
    return {};
}

// A file, link or folder carried to another file system: copied beside the target, renamed into place,
// and only then removed from the source.
Outcome moveAcrossDevices(const std::string& source, const std::string& target, bool overwrite) {
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0)
        return fail(errno, source);
    if (S_ISREG(info.st_mode)) {
        const Outcome copied = CFileOperations::copyFile(source, target, overwrite, nullptr);
        if (!copied.ok())
            return copied;
        if (::unlink(source.c_str()) != 0)
            return fail(errno, source);
        return {};
    }
    if (S_ISLNK(info.st_mode) || S_ISDIR(info.st_mode)) {
        struct stat existing {};
        if (!overwrite && ::lstat(target.c_str(), &existing) == 0)
            return fail(EEXIST, target);
        std::string temp;
        if (!createTempFolderBeside(target, temp))
            return fail(errno, target);
        Outcome copied;
        std::string placed = temp;
        if (S_ISDIR(info.st_mode)) {
            const int fd = ::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                copied = fail(errno, source);
            } else {
                FdGuard guard(fd);
                copied = copyContents(fd, source, temp);
                if (copied.ok())
                    (void)::chmod(temp.c_str(), info.st_mode & 07777);
            }
        } else {
            // The link is made inside the temporary folder, then moved out of it into place.
            std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
            const ssize_t length = ::readlink(source.c_str(), link.data(), link.size());
            placed = join(temp, "link");
            if (length < 0 || static_cast<size_t>(length) >= link.size())
                copied = fail(length < 0 ? errno : ENAMETOOLONG, source);
            else if (::symlink(std::string(link.data(), static_cast<size_t>(length)).c_str(), placed.c_str()) != 0)
                copied = fail(errno, target);
        }
        if (copied.ok()) {
            int error = overwrite && !S_ISDIR(info.st_mode) ? renameOver(placed, target) : renameNoReplace(placed, target);
            if ((error == EEXIST || error == ENOTEMPTY) && overwrite)
                error = replaceFolder(placed, target).error;
            if (error)
                copied = fail(error, target);
        }
        (void)CFileOperations::deleteTree(temp);
        if (!copied.ok())
            return copied;
        return S_ISDIR(info.st_mode) ? CFileOperations::deleteTree(source)
                                     : (::unlink(source.c_str()) == 0 ? Outcome{} : fail(errno, source));
    }
    return fail(ENOTSUP, source);
}

}  // namespace

std::string CFileOperations::folderOf(const std::string& path) {
    const std::string trimmed = withoutTrailingSlashes(path);
    const size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : trimmed.substr(0, slash);
}

std::string CFileOperations::nameOf(const std::string& path) {
    const std::string trimmed = withoutTrailingSlashes(path);
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string CFileOperations::describe(int error) {
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

uint32_t CFileOperations::nextRandom() {
    static std::mutex lock;
    static const P<CMersenneTwisterRandomNumberGenerator> generator = create<CMersenneTwisterRandomNumberGenerator>();
    std::lock_guard<std::mutex> guard(lock);
    return generator->next();
}

CFileOperations::Outcome CFileOperations::copyFile(const std::string& source, const std::string& target,
                                                   bool overwrite, const Progress& progress) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return fail(errno, source);
    FdGuard inGuard(in);
    struct stat info {};
    if (::fstat(in, &info) != 0)
        return fail(errno, source);
    if (S_ISDIR(info.st_mode))
        return fail(EISDIR, source);
    struct stat existing {};
    const bool targetExists = ::lstat(target.c_str(), &existing) == 0;
    if (targetExists && !overwrite)
        return fail(EEXIST, target);
    if (targetExists && S_ISDIR(existing.st_mode))
        return fail(EISDIR, target);

    std::string temp;
    const int out = createTempFileBeside(target, temp);
    if (out < 0)
        return fail(errno, target);
    FdGuard outGuard(out);
    Outcome result = copyData(in, out, info.st_size, progress, source, target);
    if (result.ok()) {
        copyAttributes(out, info);
        // The old contents go away with the rename: the new ones must be on the disk before it.
        if (targetExists && ::fsync(out) != 0)
            result = fail(errno, target);
    }
    if (const int error = outGuard.close(); error && result.ok())
        result = fail(error, target);
    if (result.ok()) {
        if (const int error = overwrite ? renameOver(temp, target) : renameNoReplace(temp, target))
            result = fail(error, target);
    }
    if (!result.ok())
        ::unlink(temp.c_str());
    return result;
}

CFileOperations::Outcome CFileOperations::moveFile(const std::string& source, const std::string& target,
                                                   bool overwrite) {
    const std::string from = withoutTrailingSlashes(source);
    const std::string to = withoutTrailingSlashes(target);
    const int error = overwrite ? renameOver(from, to) : renameNoReplace(from, to);
    if (error == 0)
        return {};
    if (error == EXDEV)
        return moveAcrossDevices(from, to, overwrite);
    return fail(error, error == EEXIST || error == EISDIR ? to : from);
}

CFileOperations::Outcome CFileOperations::moveFolder(const std::string& source, const std::string& target,
                                                     bool overwrite) {
    const std::string from = withoutTrailingSlashes(source);
    const std::string to = withoutTrailingSlashes(target);
    const int error = renameNoReplace(from, to);
    if (error == 0)
        return {};
    if (error == EXDEV)
        return moveAcrossDevices(from, to, overwrite);
    if ((error == EEXIST || error == ENOTEMPTY) && overwrite)
        return replaceFolder(from, to);
    return fail(error, error == EEXIST || error == ENOTEMPTY ? to : from);
}

CFileOperations::Outcome CFileOperations::deleteFile(const std::string& path) {
    const std::string trimmed = withoutTrailingSlashes(path);
    struct stat info {};
    if (::lstat(trimmed.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return fail(EISDIR, path);
    return ::unlink(trimmed.c_str()) == 0 ? Outcome{} : fail(errno, path);
}

CFileOperations::Outcome CFileOperations::deleteFolder(const std::string& path) {
    return ::rmdir(path.c_str()) == 0 ? Outcome{} : fail(errno, path);
}

CFileOperations::Outcome CFileOperations::deleteTree(const std::string& path) {
    // Without its trailing "/" the path names a link itself, not the folder it points to.
    const std::string trimmed = withoutTrailingSlashes(path);
    struct stat info {};
    if (::lstat(trimmed.c_str(), &info) != 0)
        return fail(errno, path);
    if (S_ISLNK(info.st_mode))
        return ::unlink(trimmed.c_str()) == 0 ? Outcome{} : fail(errno, path);
    if (!S_ISDIR(info.st_mode))
        return fail(ENOTDIR, path);
    const int fd = ::open(trimmed.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errno, path);
    FdGuard guard(fd);
    const Outcome contents = removeContents(fd, trimmed);
    if (!contents.ok())
        return contents;
    return ::rmdir(trimmed.c_str()) == 0 ? Outcome{} : fail(errno, path);
}

CFileOperations::Outcome CFileOperations::createFolderPath(const std::string& path) {
    const std::string trimmed = withoutTrailingSlashes(path);
    for (size_t slash = trimmed.find('/', 1); slash != std::string::npos; slash = trimmed.find('/', slash + 1)) {
        if (trimmed[slash - 1] != '/')
            (void)::mkdir(trimmed.substr(0, slash).c_str(), 0777);
    }
    return ::mkdir(trimmed.c_str(), 0777) == 0 ? Outcome{} : fail(errno, path);
}

CFileOperations::Outcome CFileOperations::createUniqueFile(const std::string& folder, const std::string& prefix,
                                                           const std::string& suffix, std::string& out) {
    for (int attempt = 0; attempt < kMaxUniqueAttempts; ++attempt) {
        const std::string path = join(folder, prefix + hex8(nextRandom()) + suffix);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            out = path;
            return {};
        }
        // Only a taken name is worth another draw.
        if (errno != EEXIST)
            return fail(errno, path);
    }
    return fail(EEXIST, folder);
}

CFileOperations::Outcome CFileOperations::createUniqueFolder(const std::string& folder, const std::string& prefix,
                                                             const std::string& suffix, std::string& out) {
    const Outcome parents = createFolderPath(folder);
    if (!parents.ok() && parents.error != EEXIST)
        return parents;
    for (int attempt = 0; attempt < kMaxUniqueAttempts; ++attempt) {
        const std::string path = join(folder, prefix + hex8(nextRandom()) + suffix);
        if (::mkdir(path.c_str(), 0777) == 0) {
            out = path + "/";
            return {};
        }
        if (errno != EEXIST)
            return fail(errno, path);
    }
    return fail(EEXIST, folder);
}

}  // namespace zimra::posix
