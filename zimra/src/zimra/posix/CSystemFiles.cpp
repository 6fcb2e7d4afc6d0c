// The system service's file and folder operations, shell opening and its path conversions.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "zimra/CCopyCancelledError.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CStreamError.h"
#include "zimra/CStringFormat.h"
#include "zimra/Create.h"
#include "zimra/IFileSystemManager.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/Localize.h"
#include "zimra/MessageText.h"
#include "zimra/posix/CFileOperations.h"
#include "zimra/posix/CPathes.h"
#include "zimra/posix/CShellCommands.h"
#include "zimra/posix/CSystem.h"
#include "zimra/posix/CTrash.h"

namespace zimra::posix {

namespace mapstotarget {

// Whether a relative path climbs above its start: an absolute path, or a ".." that no folder before it
// in the path can take.
bool leavesItsRoot(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return true;
    int depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (--depth < 0)
                return true;
        } else if (!segment.empty() && segment != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace mapstotarget

namespace {

using Outcome = CFileOperations::Outcome;

constexpr int32_t kLocalCopyBufferSize = 65535;
// A silent device stream is given this many waits of kLocalCopyIdleWaitMs before the copy fails.
constexpr int32_t kLocalCopyIdleReads = 20;
constexpr int32_t kLocalCopyIdleWaitMs = 250;
constexpr int32_t kMinRetryInterval = 100;

P<IFileSystemManager> manager() {
    return get<IFileSystemManager>();
}

bool bothLocal(const CURI& source, const CURI& target) {
    return CPathes::isLocal(source) && CPathes::isLocal(target);
}

// The local path of a "file" URI; CInvalidArgError when it has none.
std::string requiredPath(const CURI& uri) {
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    if (!path || path->empty())
        throw CInvalidArgError(String(""), String(""));
    return *path;
}

String localized(const char* key, const char16_t* defaultText) {
    return localize(String(key), String(defaultText));
}

String fill(String message, std::initializer_list<std::pair<const char*, String>> values) {
    for (const auto& [placeholder, value] : values)
        message = detail::replaceAll(message, placeholder, value);
    return message;
}

// The error of a failed operation on the item: a permission problem reads as access denied, a missing
// item as not found, anything else as a file error; the message always names what failed.
[[noreturn]] void raise(int error, const String& message, const CURI* uri) {
    if (error == EACCES || error == EPERM || error == EROFS)
        throw CFileAccessDeniedError(message, uri);
    throw CFileError(message, nullptr);
}

bool isFolderPath(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

String deleteMessage(const Outcome& outcome) {
    if (isFolderPath(outcome.path))
        return fill(localized("zimra.CFileSystem.DeleteFolderFailed", u"Error deleting folder '%FOLDER%' (%MSG%)."),
                    {{"%FOLDER%", fromUTF8(outcome.path)}, {"%MSG%", fromUTF8(CFileOperations::describe(outcome.error))}});
    return fill(localized("zimra.CFileSystem.DeleteFileFailed", u"Error deleting the file '%FILE%' (%MSG%)."),
                {{"%FILE%", fromUTF8(outcome.path)}, {"%MSG%", fromUTF8(CFileOperations::describe(outcome.error))}});
}

bool trash(const CURI& uri) {
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    if (!path || path->empty())
        return false;
    const Outcome outcome = CTrash::moveToTrash(*path);
    if (outcome.ok())
        return true;
    // Only an item that is gone is no error; a failure on the trash's side leaves the item in place.
    struct stat info {};
    if (outcome.error == ENOENT && ::lstat(path->c_str(), &info) != 0)
        return false;
    const String message =
        fill(localized("zimra.CFileSystem.shellDeleteUndoable", u"Error deleting file '%FILE%' (%MSG%)."),
             {{"%FILE%", fromUTF8(*path)}, {"%MSG%", fromUTF8(CFileOperations::describe(outcome.error))}});
    raise(outcome.error, message, &uri);
}

// Whether the block device under the path sits on a bus whose media come and go.
bool isOnRemovableDevice(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    const std::string link = "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" +
                             std::to_string(minor(info.st_dev));
    std::vector<char> resolved(PATH_MAX);
    if (!::realpath(link.c_str(), resolved.data()))
        return false;
    const std::string device(resolved.data());
    for (const char* bus : {"/usb", "/mmc_host/", "/firewire", "/ieee1394"}) {
        if (device.find(bus) != std::string::npos)
            return true;
    }
    // A partition's own folder has no "removable" flag; its disk's folder has.
    for (const std::string& folder : {device, CFileOperations::folderOf(device)}) {
        const int fd = ::open((folder + "/removable").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char flag = 0;
        const bool removable = ::read(fd, &flag, 1) == 1 && flag == '1';
        ::close(fd);
        return removable;
    }
    return false;
}

// Whether the file can be opened for reading and writing with nobody else holding a lock on it.
bool tryExclusiveAccess(const std::string& path, bool mustExist) {
    bool created = false;
    int fd = -1;
    if (!mustExist) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    const bool free = ::fcntl(fd, F_OFD_SETLK, &range) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    if (free && created)
        ::unlink(path.c_str());
    return free;
}

std::string percentEncoded(uint32_t codePoint) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string bytes;
    detail::appendUtf8(bytes, codePoint);
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

// The text with every forbidden character replaced (or percent-encoded when replacement is null), then
// trailing blanks and dots and leading blanks removed.
String makeValid(const String& name, const String& replacement, const char32_t* forbidden, int32_t colonPosition) {
    const std::u32string chars = detail::codePointsOf(name);
    const std::u32string forbiddenSet(forbidden);
    const std::string replacementText = replacement->isNull() ? std::string() : detail::utf8Of(replacement);
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const bool keep = (c > 31 && c != 127 && forbiddenSet.find(c) == std::u32string::npos) ||
                          (c == U':' && static_cast<int32_t>(i) == colonPosition);
        if (keep)
            detail::appendUtf8(out, c);
        else if (replacement->isNull())
            out += percentEncoded(c);
        else
            out += replacementText;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    const size_t start = out.find_first_not_of(' ');
    return fromUTF8(start == std::string::npos ? std::string() : out.substr(start));
}

// The relative reference of a path, every character kept as it is.
P<CURI> relativeOf(const std::string& path, const String& fragment) {
    const P<CURI> made = CPathes::uriOfPath(path.empty() || path[0] != '/' ? path : path.substr(1));
    if (fragment->isNull())
        return made;
    return create<CURI>(String(), made->getPath(), String(), String(), String(), String(), fragment);
}

}  // namespace

void CSystem::shellOpen(const CURI& uri) {
    const String target = get<IPathes>()->uriToPath(uri, true);
    if (target->isNull() || target->isEmpty())
        return;
    // As with the desktop's own opening, whether the program started is not reported back.
    (void)CShellCommands::startDetached(CShellCommands::openCommand(detail::utf8Of(target)));
}

P<CURI> CSystem::getAssociatedExecutable(const CURI& uri) {
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    if (!path || path->empty())
        return nullptr;
    const std::string program = CShellCommands::associatedExecutable(*path);
    if (program.empty())
        return nullptr;
    return CPathes::uriOfPath(program);
}

bool CSystem::exists(const CURI& uri) {
    if (CPathes::isLocal(uri))
        return get<IPathes>()->exists(uri);
    return manager()->isFile(uri);
}

bool CSystem::folderExists(const CURI& uri) {
    if (!CPathes::isLocal(uri))
        return manager()->isFolder(uri);
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    struct stat info {};
    return path && !path->empty() && ::stat(path->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

uint64_t CSystem::getFileSize(const CURI& uri) {
    if (!CPathes::isLocal(uri))
        return static_cast<uint64_t>(manager()->getFileSize(uri));
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    struct stat info {};
    if (!path || path->empty() || ::stat(path->c_str(), &info) != 0)
        throw CFileNotFoundError(&uri);
    return S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
}

P<IFileInformation> CSystem::getFileInformation(const CURI& uri) {
    return manager()->getFileInformation(uri);
}

bool CSystem::isRemovable(const CURI& uri) {
    try {
        const std::optional<std::string> path = CPathes::localPathOf(uri);
        return CPathes::isLocal(uri) && path && !path->empty() && isOnRemovableDevice(*path);
    } catch (...) {
        return false;
    }
}

bool CSystem::waitForFileAccess(const CURI& uri, int32_t timeout, int32_t retryInterval, bool mustExist) {
    if (!CPathes::isLocal(uri))
        return false;
    const std::string path = requiredPath(uri);
    const bool limited = timeout >= 0;
    int64_t remaining = timeout;
    int64_t wait = retryInterval < kMinRetryInterval ? kMinRetryInterval : retryInterval;
    if (limited && wait > remaining)
        wait = remaining;
    for (;;) {
        if (tryExclusiveAccess(path, mustExist))
            return true;
        if ((limited && remaining <= 0) || wait <= 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        if (limited)
            remaining -= wait > kMinRetryInterval ? wait : kMinRetryInterval;
    }
}

void CSystem::moveFile(const CURI& source, const CURI& target, bool overwrite, ICopyFileProgessListener* listener) {
    if (!bothLocal(source, target)) {
        manager()->moveFile(source, target, overwrite, listener);
        return;
    }
    const uint64_t size = getFileSize(source);
    const std::string sourcePath = requiredPath(source);
    const std::string targetPath = requiredPath(target);
    if (listener)
        listener->onCopyProgress(0, static_cast<int64_t>(size));
    const Outcome outcome = CFileOperations::moveFile(sourcePath, targetPath, overwrite);
    if (outcome.ok()) {
        if (listener)
            listener->onCopyProgress(static_cast<int64_t>(size), static_cast<int64_t>(size));
        return;
    }
    CStringFormat code(String(" (Code: %d, %s)"));
    code.pushInt(outcome.error).pushString(fromUTF8(CFileOperations::describe(outcome.error)));
    const String message =
        fill(localized("zimra.CSystem.MoveFileFailed", u"Error moving file '%SRC%' to '%DEST%'."),
             {{"%SRC%", fromUTF8(sourcePath)}, {"%DEST%", fromUTF8(targetPath)}}) +
        code.toString();
    raise(outcome.error, message, outcome.path == targetPath ? &target : &source);
}

void CSystem::moveFile(const CURI& source, const CURI& target, bool overwrite) {
    moveFile(source, target, overwrite, nullptr);
}

void CSystem::moveFolder(const CURI& source, const CURI& target, bool overwrite) {
    if (!bothLocal(source, target)) {
        manager()->moveFolder(source, target, overwrite);
        return;
    }
    const std::string sourcePath = requiredPath(source);
    const std::string targetPath = requiredPath(target);
    const Outcome outcome = CFileOperations::moveFolder(sourcePath, targetPath, overwrite);
    if (outcome.ok())
        return;
    const String message =
        fill(localized("zimra.CSystem.MoveFolderFailed", u"Error moving folder '%SRC%' to '%DEST%'."),
             {{"%SRC%", source.toString()}, {"%DEST%", target.toString()}}) +
        " (" + fromUTF8(CFileOperations::describe(outcome.error)) + ")";
    raise(outcome.error, message, outcome.path == targetPath ? &target : &source);
}

void CSystem::copyFile(const CURI& source, const CURI& target, bool overwrite, ICopyFileProgessListener* listener) {
    if (!bothLocal(source, target)) {
        manager()->copyFile(source, target, overwrite, listener);
        return;
    }
    if (source.isEmpty() || source.isFolderPath() || target.isEmpty() || target.isFolderPath())
        throw CInvalidArgError(String(""), String(""));
    const std::string sourcePath = requiredPath(source);
    const std::string targetPath = requiredPath(target);
    P<ICopyFileProgessListener> held(listener);
    CFileOperations::Progress progress;
    if (listener)
        progress = [listener](int64_t done, int64_t total) { return listener->onCopyProgress(done, total); };
    const Outcome outcome = CFileOperations::copyFile(sourcePath, targetPath, overwrite, progress);
    if (outcome.ok())
        return;
    // As every other copy of the framework, a cancelled one says so; the destination is as it was.
    if (outcome.error == ECANCELED && listener)
        throw CCopyCancelledError(fill(localized("zimra.CFileSystem.CopyFileCancelled",
                                                 u"Copying file '%SRC%' to '%DEST%' was cancelled."),
                                       {{"%SRC%", source.toString()}, {"%DEST%", target.toString()}}));
    if (outcome.error == ENOENT && outcome.path == sourcePath)
        throw CFileNotFoundError(&source);
    const String message =
        fill(localized("zimra.CFileSystem.CopyFileFailed", u"Error copying file '%SRC%' to '%DEST%' (%MSG%)."),
             {{"%SRC%", source.toString()},
              {"%DEST%", target.toString()},
              {"%MSG%", fromUTF8(CFileOperations::describe(outcome.error))}});
    raise(outcome.error, message, outcome.path == targetPath ? &target : &source);
}

void CSystem::copyFile(const CURI& source, const CURI& target, bool overwrite) {
    copyFile(source, target, overwrite, nullptr);
}

P<CURI> CSystem::makeLocalCopy(const CURI& source, const CURI& targetFolder, const LocalCopyCallback& callback) {
    if (CPathes::isLocal(source))
        return create<CURI>(source);
    createFolder(targetFolder, false);
    const P<IFileObject> fileObject = manager()->getFileObject(source);
    if (!fileObject)
        return nullptr;
    const P<IURI> objectURI = fileObject->getURI();
    const String name = objectURI ? objectURI->getName() : source.getName();
    const String clean = makeValidFileName(name->isNull() ? String("") : name, String("_"));
    const std::string cleanText = detail::utf8Of(clean);

    // A free name is claimed by creating the file, so that two copies never share one. Only a taken name is
    // worth another one.
    const auto cannotWrite = [](const CURI& uri) {
        CStringFormat message(String("could not open target out stream for local filecopy: uri: %s"));
        message.pushString(uri.toString());
        return CError(message.toString(), String(""));
    };
    P<CURI> target = create<CURI>(targetFolder, *relativeOf(cleanText, String()));
    const auto claim = [&](const CURI& candidate) {
        const std::optional<std::string> path = CPathes::localPathOf(candidate);
        if (!CPathes::isLocal(candidate) || !path)
            return !exists(candidate);
        const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            throw cannotWrite(candidate);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    };
    const size_t dot = cleanText.rfind('.');
    const std::string base = dot == std::string::npos ? cleanText : cleanText.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : cleanText.substr(dot);
    for (int attempt = 0; !claim(*target); ++attempt) {
        if (attempt >= CFileOperations::kMaxUniqueAttempts)
            throw cannotWrite(*target);
        const uint32_t n = (CFileOperations::nextRandom() >> 1) % 100000;
        target = create<CURI>(targetFolder, *relativeOf(base + "-" + std::to_string(n) + extension, String()));
    }

    const P<IStreamManager> streams = get<IStreamManager>();
    const auto removeTarget = [&] {
        if (const std::optional<std::string> path = CPathes::localPathOf(*target))
            ::unlink(path->c_str());
    };
    // A copy that does not finish leaves no file behind under the name it claimed.
    P<IOutStream> out;
    try {
        const P<IInStream> in = streams->tryCreateInStream(source, IStreamFactory::kShareRead);
        if (!in) {
            CStringFormat message(String("could not open in stream for local filecopy: uri: %s"));
            message.pushString(source.toString());
            throw CError(message.toString(), String(""));
        }
        out = streams->tryCreateOutStream(*target, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways,
                                          false);
        if (!out)
            throw cannotWrite(*target);
        std::vector<uint8_t> buffer(kLocalCopyBufferSize);
        int32_t idleReads = 0;
        while (!in->isEndOfStream()) {
            const int32_t got = in->read(buffer.data(), kLocalCopyBufferSize);
            if (got > 0 && callback && !callback(clean, in->getPosition(), in->getSize())) {
                out->close();
                removeTarget();
                return nullptr;
            }
            if (got <= 0) {
                // A device stream may have no data yet without being at its end; one that stays silent for
                // long would keep the copy waiting for ever.
                if (!in->isEndOfStream()) {
                    if (++idleReads > kLocalCopyIdleReads)
                        throw CStreamError(
                            String(u"Error reading '%URI%': the stream delivered no data before its end."), &source);
                    std::this_thread::sleep_for(std::chrono::milliseconds(kLocalCopyIdleWaitMs));
                }
                continue;
            }
            idleReads = 0;
            out->writeFully(buffer.data(), got);
        }
        out->close();
    } catch (...) {
        if (out) {
            try {
                out->close();
            } catch (...) {
                // The copy's own error is the one to report.
            }
        }
        removeTarget();
        throw;
    }
    return target;
}

bool CSystem::deleteFile(const CURI& uri) {
    if (uri.isEmpty())
        return false;
    if (!CPathes::isLocal(uri))
        return manager()->deleteFile(uri, false);
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    if (!path || path->empty())
        return false;
    const Outcome outcome = CFileOperations::deleteFile(*path);
    if (outcome.ok())
        return true;
    if (outcome.error == ENOENT || outcome.error == ENOTDIR)
        return false;
    const String message =
        fill(localized("zimra.CFileSystem.DeleteFileFailed", u"Error deleting the file '%FILE%' (%MSG%)."),
             {{"%FILE%", fromUTF8(*path)}, {"%MSG%", fromUTF8(CFileOperations::describe(outcome.error))}});
    raise(outcome.error, message, &uri);
}

bool CSystem::recycleFile(const CURI& uri) {
    if (uri.isEmpty())
        return false;
    if (!CPathes::isLocal(uri))
        return manager()->deleteFile(uri, true);
    return trash(uri);
}

bool CSystem::deleteFolder(const CURI& uri) {
    if (uri.isEmpty())
        return false;
    if (!CPathes::isLocal(uri))
        return manager()->deleteFolder(uri, false);
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    if (!path || path->empty())
        return false;
    const Outcome outcome = CFileOperations::deleteFolder(*path);
    if (outcome.ok())
        return true;
    if (outcome.error == ENOENT)
        return false;
    const String message =
        fill(localized("zimra.CFileSystem.DeleteFolderFailed", u"Error deleting folder '%FOLDER%' (%MSG%)."),
             {{"%FOLDER%", fromUTF8(*path)}, {"%MSG%", fromUTF8(CFileOperations::describe(outcome.error))}});
    raise(outcome.error, message, &uri);
}

bool CSystem::deleteFolderTree(const CURI& uri) {
    if (uri.isEmpty())
        return false;
    if (!CPathes::isLocal(uri))
        return manager()->deleteNonEmptyFolder(uri, false);
    const std::optional<std::string> path = CPathes::localPathOf(uri);
    if (!path || path->empty())
        return false;
    const Outcome outcome = CFileOperations::deleteTree(*path);
    if (outcome.ok())
        return true;
    if (outcome.error == ENOENT)
        return false;
    raise(outcome.error, deleteMessage(outcome), &uri);
}

bool CSystem::recycleFolder(const CURI& uri) {
    if (uri.isEmpty())
        return false;
    if (!CPathes::isLocal(uri))
        return manager()->deleteFolder(uri, true);
    return trash(uri);
}

bool CSystem::createFolder(const CURI& uri, bool failIfExists) {
    if (!CPathes::isLocal(uri))
        return manager()->createFolder(uri, failIfExists);
    const std::string path = requiredPath(uri);
    String folderText = uri.toString();
    if (!folderText->endsWith("/"))
        folderText += "/";
    const String existsText = fromUTF8(CFileOperations::describe(EEXIST));
    struct stat info {};
    // Without its trailing "/" the path also finds a file of that name.
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    if (::stat(bare.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            throw CError(fill(localized("zimra.CFileSystem.CreateFolderFailed.FolderIsFile",
                                        u"Error creating folder '%DIR%' - the URI specified is not a folder."),
                              {{"%DIR%", uri.toString()}}),
                         String(""));
        if (!failIfExists)
            return true;
        throw CError(fill(localized("zimra.CFileSystem.CreateFolderFailed.FolderExists",
                                    u"Error creating folder '%DIR%' (%MSG%)."),
                          {{"%DIR%", uri.toString()}, {"%MSG%", existsText}}),
                     String(""));
    }
    const Outcome outcome = CFileOperations::createFolderPath(path);
    if (outcome.ok() || (outcome.error == EEXIST && !failIfExists && isFolderPath(bare)))
        return true;
    const String message = fill(localized("zimra.CFileSystem.CreateFolderFailed", u"Error creating folder '%DIR%' (%MSG%)."),
                                {{"%DIR%", folderText}, {"%MSG%", fromUTF8(CFileOperations::describe(outcome.error))}});
    raise(outcome.error, message, &uri);
}

void CSystem::createFolderPath(const CURI& uri, bool failIfExists) {
    if (uri.isEmpty())
        return;
    const P<IURI> parent = uri.getParentURI();
    if (!parent)
        return;
    const P<CURI> parentFolder = create<CURI>(*parent);
    if (!folderExists(*parentFolder) && !parentFolder->equals(uri))
        createFolderPath(*parentFolder, failIfExists);
    if (folderExists(*parentFolder))
        createFolder(uri, failIfExists);
}

String CSystem::makeValidFileName(const String& name, const String& replacement) {
    return makeValid(name, replacement, U"<>:\"/\\|?*\t\n\r", -1);
}

String CSystem::makeValidPath(const String& path, const String& replacement, bool allowDriveColon) {
    int32_t colonPosition = -1;
    if (allowDriveColon)
        colonPosition = path->getLength() > 0 && path->charAt(0) == '/' ? 2 : 1;
    return makeValid(path, replacement, U"<>:\"\\|?*\t\n\r", colonPosition);
}

P<CURI> CSystem::mapToTarget(const CURI& source, const CURI& sourceRoot, const CURI& targetRoot) {
    if (source.isEmpty())
        return nullptr;
    if (!source.isRelative() && (sourceRoot.isEmpty() || !sourceRoot.isFolderPath() || sourceRoot.isRelative()))
        return nullptr;
    if (targetRoot.isEmpty() || !targetRoot.isFolderPath() || targetRoot.isRelative())
        return nullptr;
    P<CURI> relative = create<CURI>(source);
    if (!relative->isRelative()) {
        relative->makeRelativeTo(sourceRoot);
        if (!relative->isRelative())
            return nullptr;
    }
    const String path = relative->getPath()->isNull() ? String("") : relative->getPath();
    // Relativising gives "../" for a source outside the source root, and a source may hold ".." itself:
    // neither may lead out of the target root (archives and backups are restored through this).
    if (mapstotarget::leavesItsRoot(detail::utf8Of(path)))
        return nullptr;
    if (targetRoot.isScheme("file") && !sourceRoot.getScheme()->equals(*targetRoot.getScheme(), 0, -1)) {
        String valid = makeValidPath(path->charAt(0) == '/' ? String(path->slice(1, -1)) : path, String(), false);
        valid = valid.replaceAll("%", "_");
        relative = relativeOf(detail::utf8Of(valid), String());
    } else if ((targetRoot.isScheme("wpd") || targetRoot.isScheme("wmd")) && targetRoot.hasFragment()) {
        relative = relativeOf(detail::utf8Of(path), targetRoot.getFragment());
    }
    P<CURI> mapped = create<CURI>(targetRoot, *relative);
    const std::string root = detail::utf8Of(targetRoot.getPath());
    const std::string result = mapped->getPath()->isNull() ? std::string() : detail::utf8Of(mapped->getPath());
    if (result.compare(0, root.size(), root) != 0 || mapstotarget::leavesItsRoot(result.substr(root.size())))
        return nullptr;
    return mapped;
}

String CSystem::uriToPath(const CURI& uri, bool allowNonFile) {
    return get<IPathes>()->uriToPath(uri, allowNonFile);
}

P<CURI> CSystem::pathToURI(const String& path) {
    return create<CURI>(*get<IPathes>()->pathToURI(path));
}

bool CSystem::isRelativePath(const String& path) {
    return get<IPathes>()->isRelativePath(path);
}

}  // namespace zimra::posix
