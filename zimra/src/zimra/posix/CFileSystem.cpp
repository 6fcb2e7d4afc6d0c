// The file system of this machine: local files and folders by "file" URIs, shell items by "shellid" URIs.
#include "zimra/posix/CFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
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
#include "zimra/posix/CFileOperations.h"
#include "zimra/posix/CFileSystemFileObject.h"
#include "zimra/posix/CFileSystemFolderCursor.h"
#include "zimra/posix/CFileSystemVolume.h"
#include "zimra/posix/CItemIDList.h"
#include "zimra/posix/CTrash.h"
#include "zimra/posix/ShellItems.h"

namespace zimra::posix {

using localpaths::errorText;
using localpaths::message;

namespace {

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
                              "%FILE%", fromUTF8(path), "%MSG%", errorText(error)),
                      uri);
}

[[noreturn]] void deleteFolderFailed(int error, const std::string& path, const IURI* uri) {
    localpaths::raise(error,
                      message("zimra.CFileSystem.DeleteFolderFailed", u"Error deleting folder '%FOLDER%' (%MSG%).",
                              "%FOLDER%", fromUTF8(path), "%MSG%", errorText(error)),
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
    return create<CFileSystemVolume>(fromUTF8(mountPoint), volumes);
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
        result->add(PC<IBase>(create<CVariantString>(fromUTF8("osfs:" + entry.mountPoint))));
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

    const CFileOperations::Outcome outcome = CFileOperations::copyFile(
        *from, *to, overwrite, [&](int64_t done, int64_t total) { return !progress || progress->onCopyProgress(done, total); });
    if (outcome.ok())
        return;
    if (outcome.error == ECANCELED) {
        throw CCopyCancelledError(message("zimra.CFileSystem.CopyFileCancelled",
                                          u"Copying file '%SRC%' to '%DEST%' was cancelled.", "%SRC%", source.toString(),
                                          "%DEST%", destination.toString()));
    }
    // A missing item is named: the source, or the folder the copy was to go to.
    const IURI* failing = nullptr;
    if (outcome.path == *from)
        failing = &source;
    else if (outcome.path != "" && outcome.error == ENOENT)
        failing = &destination;
    copyFailed(outcome.error, source, destination, failing);
}

// --- deletes -----------------------------------------------------------------------------------------------

bool CFileSystem::deleteFile(const IURI& uri, bool undoable) {
    return deleteItem(uri, undoable, false);
}

bool CFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    return deleteItem(uri, undoable, true);
}

// False for URIs that are no local items and for items that are already gone.
bool CFileSystem::deleteItem(const IURI& uri, bool undoable, bool folder) {
    if (uri.isEmpty() || (uri.hasScheme() && !uri.isScheme(String("file"))))
        return false;
    const std::optional<std::string> path = localpaths::pathOf(uri);
    if (!path)
        return false;
    if (undoable)
        return moveToTrash(uri, *path);
    const CFileOperations::Outcome outcome =
        folder ? CFileOperations::deleteFolder(*path) : CFileOperations::deleteFile(*path);
    if (outcome.ok())
        return true;
    if (outcome.error == ENOENT || outcome.error == ENOTDIR)
        return false;
    if (folder)
        deleteFolderFailed(outcome.error, *path, &uri);
    deleteFileFailed(outcome.error, *path, &uri);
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
    const CFileOperations::Outcome outcome = CFileOperations::deleteTree(path);
    if (outcome.ok())
        return true;
    struct stat info {};
    // A file in place of the folder is a failure; a folder missing, or one on its way, is not.
    const bool gone = (outcome.error == ENOENT || outcome.error == ENOTDIR) && outcome.path == path &&
                      lstat(path.c_str(), &info) != 0;
    if (gone)
        return false;
    if (outcome.path == path)
        deleteFolderFailed(outcome.error, path, &uri);
    deleteFolderFailed(outcome.error, outcome.path, nullptr);
}

bool CFileSystem::moveToTrash(const IURI&, const std::string& path) {
    const CFileOperations::Outcome outcome = CTrash::moveToTrash(localpaths::withoutTrailingSlashes(path));
    if (outcome.ok())
        return true;
    if (outcome.error == ENOENT || outcome.error == ENOTDIR)
        return false;
    throw CError(message("zimra.CFileSystem.shellDeleteUndoable", u"Error deleting file '%FILE%' (%MSG%).", "%FILE%",
                         fromUTF8(path), "%MSG%", errorText(outcome.error)),
                 String(u""));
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
    const CFileOperations::Outcome outcome = CFileOperations::createFolderPath(path);
    if (outcome.ok())
        return true;
    const int error = outcome.error;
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
