// The file system of this machine: local files and folders by "file" URIs, shell items by "shellid" URIs.
#include "zimra/posix/CFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <memory>
#include <set>

#include "LocalPaths.h"
#include "zimra/CConstArray.h"
#include "zimra/CCopyCancelledError.h"
#include "zimra/CError.h"
#include "zimra/CException.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidVolumeIDError.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CScopedLock.h"
#include "zimra/CURI.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/CVariantString.h"
#include "zimra/Create.h"
#include "zimra/IIconFactory.h"
#include "zimra/IMutexFactory.h"
#include "zimra/MessageText.h"
#include "zimra/posix/CFileInformation.h"
#include "zimra/posix/CFileSystemFileObject.h"
#include "zimra/posix/CFileSystemFolderCursor.h"
#include "zimra/posix/CFileSystemVolume.h"
#include "zimra/posix/CItemIDList.h"
#include "zimra/posix/ShellItems.h"

namespace zimra::posix {

using localpaths::errorText;
using localpaths::message;

namespace {

constexpr size_t kCopyBufferSize = 1 << 20;

String text(const std::string& utf8) {
    return detail::stringOfUtf8(utf8);
}

// Closes a descriptor when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    int release() {
        const int result = fd;
        fd = -1;
        return result;
    }

private:
    int fd;
};

std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void copyFailed(int error, const IURI& source, const IURI& destination, const IURI* failing) {
    localpaths::raise(error,
                      message("zimra.CFileSystem.CopyFileFailed", u"Error copying file '%SRC%' to '%DEST%' (%MSG%).",
                              "%SRC%", source.toString(), "%DEST%", destination.toString(), "%MSG%",
                              errorText(error)),
                      failing);
}

[[noreturn]] void deleteFileFailed(int error, const std::string& path, const IURI* uri) {
    localpaths::raise(error,
                      message("zimra.CFileSystem.DeleteFileFailed", u"Error deleting the file '%FILE%' (%MSG%).",
                              "%FILE%", text(path), "%MSG%", errorText(error)),
                      uri);
}

[[noreturn]] void deleteFolderFailed(int error, const std::string& path, const IURI* uri) {
    localpaths::raise(error,
                      message("zimra.CFileSystem.DeleteFolderFailed", u"Error deleting folder '%FOLDER%' (%MSG%).",
                              "%FOLDER%", text(path), "%MSG%", errorText(error)),
                      uri);
}

[[noreturn]] void createFolderFailed(int error, const IURI& folder) {
    // An existing item is no missing one: the text says what happened, whatever the class.
    const String messageText = message("zimra.CFileSystem.CreateFolderFailed", u"Error creating folder '%DIR%' (%MSG%).",
                                       "%DIR%", folder.toString(), "%MSG%", errorText(error));
    if (error == ENOENT || error == ENOTDIR)
        throw CFileError(messageText, &folder);
    localpaths::raise(error, messageText, &folder);
}

// Writes all bytes; 0 or the errno value.
int writeAll(int fd, const uint8_t* data, size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, data, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        count -= static_cast<size_t>(written);
    }
    return 0;
}

// Removes every entry of the open folder, depth first, never leaving it through a link: links are removed
// as links, and a sub-folder is opened only when it is still a folder and no link.
void removeEntries(int folderFd, const std::string& folderPath) {
    DIR* folder = fdopendir(folderFd);
    if (!folder) {
        const int error = errno;
        close(folderFd);
        deleteFolderFailed(error, folderPath, nullptr);
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> guard(folder, closedir);
    // Read the whole listing first: removing entries while reading may make the reader skip some.
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int fd = dirfd(folder);
    for (const std::string& name : names) {
        const std::string path = folderPath + "/" + name;
        struct stat info {};
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            deleteFileFailed(errno, path, nullptr);
        }
        if (S_ISDIR(info.st_mode)) {
            const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                deleteFolderFailed(errno, path, nullptr);
            removeEntries(child, path);
            if (unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                deleteFolderFailed(errno, path, nullptr);
        } else if (unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            deleteFileFailed(errno, path, nullptr);
        }
    }
}

// The freedesktop trash's text of a path: percent-escapes for every byte outside the unreserved set and "/".
std::string trashPathText(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string result;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 15];
        }
    }
    return result;
}

int makeFolders(const std::string& path, mode_t mode) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            return 0;
    }
}

}  // namespace

// A drive with a disc: grey body, a blue light and a silver disc edge.
const uint8_t CFileSystem::kIconPixels[16 * 16 * 4] = {
#define KILN_T 0, 0, 0, 0
#define KILN_G 0x80, 0x80, 0x80, 0xff
#define KILN_D 0x40, 0x40, 0x40, 0xff
#define KILN_S 0xd0, 0xd0, 0xd8, 0xff
#define KILN_B 0x20, 0x60, 0xe0, 0xff
#define KILN_ROW_EMPTY KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T, KILN_T
#define KILN_ROW_DISC KILN_T, KILN_T, KILN_T, KILN_S, KILN_S, KILN_S, KILN_S, KILN_S, KILN_S, KILN_S, KILN_S, KILN_S, KILN_S, KILN_T, KILN_T, KILN_T
#define KILN_ROW_EDGE KILN_T, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_D, KILN_T
#define KILN_ROW_BODY KILN_T, KILN_D, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_D, KILN_T
#define KILN_ROW_LIGHT KILN_T, KILN_D, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_G, KILN_B, KILN_B, KILN_G, KILN_D, KILN_T
    KILN_ROW_EMPTY, KILN_ROW_EMPTY, KILN_ROW_EMPTY, KILN_ROW_DISC, KILN_ROW_DISC, KILN_ROW_EDGE,
    KILN_ROW_BODY,  KILN_ROW_BODY,  KILN_ROW_LIGHT, KILN_ROW_BODY, KILN_ROW_BODY, KILN_ROW_EDGE,
    KILN_ROW_EMPTY, KILN_ROW_EMPTY, KILN_ROW_EMPTY, KILN_ROW_EMPTY,
#undef KILN_ROW_LIGHT
#undef KILN_ROW_BODY
#undef KILN_ROW_EDGE
#undef KILN_ROW_DISC
#undef KILN_ROW_EMPTY
#undef KILN_B
#undef KILN_S
#undef KILN_D
#undef KILN_G
#undef KILN_T
};

CFileSystem::CFileSystem() : CFileSystem(create<CVolumeManager>()) {}

CFileSystem::CFileSystem(P<CVolumeManager> volumeManager)
    : volumes(std::move(volumeManager)), listenerLock(createMutex()) {}

CFileSystem::~CFileSystem() = default;

bool CFileSystem::supportsURI(const IURI& uri) {
    return uri.isScheme(String("file")) || uri.isScheme(String("shellid"));
}

bool CFileSystem::supportsVolumeID(const String& volumeID) {
    return detail::utf8Of(volumeID).rfind("osfs:", 0) == 0;
}

P<IFileSystemVolume> CFileSystem::getVolumeOfURI(const IURI& uri) {
    const std::optional<std::string> path = localpaths::pathOf(*CItemIDList::fromURI(uri));
    const std::string mountPoint = path ? volumes->getMountPoint(*path) : std::string();
    if (mountPoint.empty())
        throw CURITypeNotSupportedError(&uri);
    return create<CFileSystemVolume>(text(mountPoint), volumes);
}

P<IFileSystemVolume> CFileSystem::getVolume(const String& volumeID) {
    if (!supportsVolumeID(volumeID))
        throw CInvalidVolumeIDError(volumeID);
    return create<CFileSystemVolume>(volumeID, volumes);
}

P<IConstArray> CFileSystem::getVolumes(const String& scheme) {
    const P<CConstArray> result = create<CConstArray>();
    std::string wanted = detail::utf8Of(scheme);
    for (char& c : wanted)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!wanted.empty() && wanted != "file")
        return result;
    for (const CVolumeManager::MountEntry& entry : volumes->enumerateVolumes())
        result->add(PC<IBase>(create<CVariantString>(text("osfs:" + entry.mountPoint))));
    return result;
}

int64_t CFileSystem::getFreeSpace(const IURI& uri) {
    const P<IFileSystemVolume> volume = getVolumeOfURI(uri);
    return dynamic_cast<CFileSystemVolume&>(*volume).getFreeSpaceForUser();
}

P<IConstArray> CFileSystem::getRoots() {
    const P<CConstArray> result = create<CConstArray>();
    result->add(PC<IBase>(getSpecialFolderURI(kFolderDesktop)));
    return result;
}

P<IConstArray> CFileSystem::getPathChain(const IURI& uri) {
    P<CItemIDList> list;
    if (uri.isScheme(String("file"))) {
        const std::optional<std::string> path = localpaths::pathOf(uri);
        if (!path)
            throw CURITypeNotSupportedError(&uri);
        list = pathToIDList(*path);
    } else if (uri.isScheme(String("shellid"))) {
        list = CItemIDList::parseURI(uri);
    } else {
        throw CURITypeNotSupportedError(&uri);
    }
    const P<CConstArray> result = create<CConstArray>();
    result->add(PC<IBase>(getSpecialFolderURI(kFolderDesktop)));
    const std::vector<std::string>& items = list->getItems();
    P<CItemIDList> prefix = create<CItemIDList>();
    for (size_t i = 0; i < items.size(); ++i) {
        prefix->append(items[i]);
        const bool folder = i + 1 < items.size() || uri.isFolderPath();
        P<IURI> step = prefix->toURI(folder);
        try {
            step = CItemIDList::fromURI(*step);
        } catch (const CException&) {
            // An item without path keeps its shell name.
        }
        result->add(PC<IBase>(step));
    }
    return result;
}

P<IFileObjectCursor> CFileSystem::createFolderCursor(const IURI& uri, const String& filter) {
    return create<CFileSystemFolderCursor>(*CItemIDList::fromURI(uri), filter);
}

P<IFileObjectCursor> CFileSystem::createShellFolderCursor(const IURI& uri) {
    return create<CFileSystemFolderCursor>(*CItemIDList::fromURI(uri), String(u""));
}

bool CFileSystem::isShellURI(const IURI& uri) {
    return !uri.isScheme(String("file"));
}

P<IFileObject> CFileSystem::getFileObject(const IURI& uri) {
    return create<CFileSystemFileObject>(*CItemIDList::fromURI(uri));
}

P<IBase> CFileSystem::getImage() {
    // The icon factory takes pixels in blue, green, red, alpha order.
    uint8_t pixels[sizeof kIconPixels];
    for (size_t i = 0; i < sizeof kIconPixels; i += 4) {
        pixels[i] = kIconPixels[i + 2];
        pixels[i + 1] = kIconPixels[i + 1];
        pixels[i + 2] = kIconPixels[i];
        pixels[i + 3] = kIconPixels[i + 3];
    }
    return getIconFactory()->makeEmbeddedIconUri(pixels, 16 * 4, 16);
}

P<IStreamFactory> CFileSystem::getStreamFactory(const IURI&) {
    return nullptr;
}

P<IFileInformation> CFileSystem::getFileInformation(const IURI& uri) {
    return create<CFileInformation>(*CItemIDList::fromURI(uri));
}

// --- copies ------------------------------------------------------------------------------------------------

void CFileSystem::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                           ICopyFileProgessListener* progress) {
    if (source.isEmpty() || source.isFolderPath() || destination.isEmpty() || destination.isFolderPath())
        throw CInvalidArgError(String(u""), String(u""), this);
    if (!source.isScheme(String("file")) || !destination.isScheme(String("file")))
        throw CMethodNotImplementedError(String("CFileSystem::copyFile"), this);
    const P<ICopyFileProgessListener> keptProgress(progress);
    const std::optional<std::string> from = localpaths::pathOf(source);
    const std::optional<std::string> to = localpaths::pathOf(destination);
    if (!from || !to)
        throw CInvalidArgError(String(u""), String(u""), this);

    const Descriptor in(open(from->c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        copyFailed(errno, source, destination, &source);
    struct stat sourceInfo {};
    if (fstat(in.get(), &sourceInfo) != 0)
        copyFailed(errno, source, destination, &source);
    if (!S_ISREG(sourceInfo.st_mode))
        copyFailed(S_ISDIR(sourceInfo.st_mode) ? EISDIR : EINVAL, source, destination, nullptr);
    struct stat destinationInfo {};
    if (!overwrite && lstat(to->c_str(), &destinationInfo) == 0)
        copyFailed(EEXIST, source, destination, nullptr);

    // The copy grows in a temporary file beside the destination, which only the final rename replaces.
    std::string temporary = parentOf(*to) + "/." + nameOf(*to) + ".XXXXXX";
    const Descriptor out(mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0)
        copyFailed(errno, source, destination, &destination);
    bool renamed = false;
    const auto removeTemporary = [&] {
        if (!renamed)
            unlink(temporary.c_str());
    };
    try {
        std::vector<uint8_t> buffer(kCopyBufferSize);
        int64_t copied = 0;
        const int64_t total = static_cast<int64_t>(sourceInfo.st_size);
        for (;;) {
            const ssize_t n = read(in.get(), buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                copyFailed(errno, source, destination, nullptr);
            }
            if (n == 0)
                break;
            if (const int error = writeAll(out.get(), buffer.data(), static_cast<size_t>(n)))
                copyFailed(error, source, destination, nullptr);
            copied += n;
            if (progress && !progress->onCopyProgress(copied, total)) {
                throw CCopyCancelledError(message("zimra.CFileSystem.CopyFileCancelled",
                                                  u"Copying file '%SRC%' to '%DEST%' was cancelled.", "%SRC%",
                                                  source.toString(), "%DEST%", destination.toString()));
            }
        }
        fchmod(out.get(), sourceInfo.st_mode & 0777);
        const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
        futimens(out.get(), times);
        // The data must be on the disk before the name points at it.
        if (fsync(out.get()) != 0)
            copyFailed(errno, source, destination, nullptr);
        const int result = overwrite ? rename(temporary.c_str(), to->c_str())
                                     : renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE);
        if (result != 0) {
            int error = errno;
            // File systems without the no-replace rename: a hard link fails on an existing name just the same.
            if (!overwrite && error == EINVAL) {
                if (link(temporary.c_str(), to->c_str()) == 0)
                    error = 0;
                else
                    error = errno;
            }
            if (error != 0)
                copyFailed(error, source, destination, nullptr);
        } else {
            renamed = true;
        }
        removeTemporary();
    } catch (...) {
        removeTemporary();
        throw;
    }
}

// --- deletes -----------------------------------------------------------------------------------------------

bool CFileSystem::deleteFile(const IURI& uri, bool undoable) {
    if (uri.isEmpty() || (uri.hasScheme() && !uri.isScheme(String("file"))))
        return false;
    const std::optional<std::string> path = localpaths::pathOf(uri);
    if (!path)
        return false;
    if (undoable)
        return moveToTrash(uri, *path);
    if (unlink(path->c_str()) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    deleteFileFailed(errno, *path, &uri);
}

bool CFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    if (uri.isEmpty() || (uri.hasScheme() && !uri.isScheme(String("file"))))
        return false;
    const std::optional<std::string> path = localpaths::pathOf(uri);
    if (!path)
        return false;
    if (undoable)
        return moveToTrash(uri, *path);
    if (rmdir(path->c_str()) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    deleteFolderFailed(errno, *path, &uri);
}

bool CFileSystem::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    if (uri.isEmpty() || (uri.hasScheme() && !uri.isScheme(String("file"))))
        return false;
    const std::optional<std::string> path = localpaths::pathOf(uri);
    if (!path)
        return false;
    if (undoable)
        return moveToTrash(uri, *path);
    return removeTree(uri, localpaths::withoutTrailingSlashes(*path));
}

bool CFileSystem::removeTree(const IURI& uri, const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        deleteFolderFailed(errno, path, &uri);
    }
    // A link to a folder is removed as a link: what it points to is not part of the tree.
    if (S_ISLNK(info.st_mode)) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            deleteFolderFailed(errno, path, &uri);
        return true;
    }
    if (!S_ISDIR(info.st_mode)) {
        throw CFileError(message("zimra.CFileSystem.DeleteFolderFailed", u"Error deleting folder '%FOLDER%' (%MSG%).",
                                 "%FOLDER%", text(path), "%MSG%", errorText(ENOTDIR)),
                         &uri);
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        deleteFolderFailed(errno, path, &uri);
    removeEntries(fd, path);
    if (rmdir(path.c_str()) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    deleteFolderFailed(errno, path, &uri);
}

bool CFileSystem::moveToTrash(const IURI& uri, const std::string& itemPath) {
    const std::string path = localpaths::withoutTrailingSlashes(itemPath);
    struct stat item {};
    if (lstat(path.c_str(), &item) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
    }
    const auto failed = [&](int error) {
        const std::string local = path;
        throw CError(message("zimra.CFileSystem.shellDeleteUndoable", u"Error deleting file '%FILE%' (%MSG%).",
                             "%FILE%", text(local), "%MSG%", errorText(error)),
                     String(u""));
    };
    // The user's trash when the item lies on its file system, else the trash at the top of the item's
    // volume; moving across file systems would copy the item and lose it on a failure.
    std::string trash = idListToPath(*getSpecialFolderIDList(kFolderLocalAppData), false) + "/Trash";
    std::string shownPath = path;
    if (const int error = makeFolders(trash, 0700))
        failed(error);
    struct stat trashInfo {};
    if (stat(trash.c_str(), &trashInfo) != 0)
        failed(errno);
    if (trashInfo.st_dev != item.st_dev) {
        const std::string top = volumes->getMountPoint(parentOf(path));
        if (top.empty())
            failed(EXDEV);
        trash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(getuid());
        if (path.rfind(top == "/" ? "/" : top + "/", 0) == 0)
            shownPath = path.substr(top == "/" ? 1 : top.size() + 1);
    }
    const std::string files = trash + "/files";
    const std::string infos = trash + "/info";
    if (const int error = makeFolders(files, 0700))
        failed(error);
    if (const int error = makeFolders(infos, 0700))
        failed(error);

    std::string name = nameOf(path);
    std::string infoPath;
    int infoFd = -1;
    for (int attempt = 1; attempt < 10000 && infoFd < 0; ++attempt) {
        const std::string candidate = attempt == 1 ? nameOf(path) : nameOf(path) + "." + std::to_string(attempt);
        infoPath = infos + "/" + candidate + ".trashinfo";
        infoFd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (infoFd < 0 && errno != EEXIST)
            failed(errno);
        name = candidate;
    }
    if (infoFd < 0)
        failed(EEXIST);
    const Descriptor info(infoFd);
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string record =
        "[Trash Info]\nPath=" + trashPathText(shownPath) + "\nDeletionDate=" + std::string(date) + "\n";
    if (const int error = writeAll(info.get(), reinterpret_cast<const uint8_t*>(record.data()), record.size())) {
        unlink(infoPath.c_str());
        failed(error);
    }
    if (rename(path.c_str(), (files + "/" + name).c_str()) != 0) {
        const int error = errno;
        unlink(infoPath.c_str());
        if (error == ENOENT)
            return false;
        failed(error);
    }
    (void)uri;
    return true;
}

// --- folders -----------------------------------------------------------------------------------------------

bool CFileSystem::createFolder(const IURI& uri, bool failIfExists) {
    const P<IURI> fileForm = CItemIDList::fromURI(uri);
    const std::optional<std::string> given = localpaths::pathOf(*fileForm);
    if (!given)
        throw CURITypeNotSupportedError(&uri);
    const std::string path = localpaths::withoutTrailingSlashes(*given);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            throw CError(message("zimra.CFileSystem.CreateFolderFailed.FolderIsFile",
                                 u"Error creating folder '%DIR%' - the URI specified is not a folder.", "%DIR%",
                                 uri.toString()),
                         String(u""));
        }
        if (failIfExists) {
            throw CError(message("zimra.CFileSystem.CreateFolderFailed.FolderExists",
                                 u"Error creating folder '%DIR%' (%MSG%).", "%DIR%", uri.toString(), "%MSG%",
                                 errorText(EEXIST)),
                         String(u""));
        }
        return true;
    }
    const P<IURI> folder = localpaths::uriOf(path, true);
    if (path.empty() || path[0] != '/')
        createFolderFailed(EINVAL, *folder);
    // Every missing ancestor is made on the way; only the last step's result counts.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0777);
    if (mkdir(path.c_str(), 0777) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (failIfExists)
            createFolderFailed(error, *folder);
        return true;
    }
    createFolderFailed(error, *folder);
}

// --- volume listeners --------------------------------------------------------------------------------------

void CFileSystem::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock lock(listenerLock);
    listeners.add(listener, false);
    startWatching();
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock lock(listenerLock);
    listeners.add(listener, true);
    startWatching();
}

void CFileSystem::removeVolumeListener(const IFileSystemVolumeListener* listener) {
    CScopedLock lock(listenerLock);
    listeners.remove(listener);
}

void CFileSystem::startWatching() {
    if (watching)
        return;
    watching = true;
    knownVolumes.clear();
    try {
        for (const CVolumeManager::MountEntry& entry : volumes->readMounts()) {
            if (CVolumeManager::isVolume(entry))
                knownVolumes.push_back(entry.mountPoint);
        }
    } catch (const CException&) {
        // Without a table now, every volume of the next readable one is new.
    }
}

void CFileSystem::checkVolumes() {
    std::vector<CVolumeManager::MountEntry> mounts;
    try {
        mounts = volumes->readMounts();
    } catch (const CException&) {
        // An unreadable table tells nothing; the next check will.
        return;
    }
    compareVolumes(mounts);
}

void CFileSystem::checkVolumes(const std::string& mountInfoText) {
    compareVolumes(CVolumeManager::parseMountInfo(mountInfoText));
}

void CFileSystem::compareVolumes(const std::vector<CVolumeManager::MountEntry>& mounts) {
    std::vector<std::string> current;
    std::set<std::string> currentSet;
    for (const CVolumeManager::MountEntry& entry : mounts) {
        if (CVolumeManager::isVolume(entry) && currentSet.insert(entry.mountPoint).second)
            current.push_back(entry.mountPoint);
    }
    std::vector<std::string> removed;
    std::vector<std::string> added;
    {
        CScopedLock lock(listenerLock);
        if (!watching)
            return;
        const std::set<std::string> knownSet(knownVolumes.begin(), knownVolumes.end());
        for (const std::string& point : knownVolumes) {
            if (!currentSet.count(point))
                removed.push_back(point);
        }
        for (const std::string& point : current) {
            if (!knownSet.count(point))
                added.push_back(point);
        }
        knownVolumes = current;
    }
    for (const std::string& point : removed)
        announce(point, false);
    for (const std::string& point : added)
        announce(point, true);
}

void CFileSystem::announce(const std::string& mountPoint, bool added) {
    if (mountPoint.empty())
        return;
    const P<IURI> volumeURI = localpaths::uriOf(mountPoint, true);
    // Listeners are called outside the lock, so one may add or remove listeners from its callback.
    std::vector<P<IFileSystemVolumeListener>> targets;
    {
        CScopedLock lock(listenerLock);
        const P<IFrailEnum> entries = listeners.createEnum();
        while (entries->hasMoreElements()) {
            if (IFileSystemVolumeListener* listener = TFrailArray<IFileSystemVolumeListener>::getListener(entries->next()))
                targets.emplace_back(listener);
        }
    }
    for (auto listener = targets.rbegin(); listener != targets.rend(); ++listener) {
        if (added)
            (*listener)->onVolumeAdded(*this, *volumeURI);
        else
            (*listener)->onVolumeRemoved(*this, *volumeURI);
    }
}

}  // namespace zimra::posix
