// The process-wide file-system manager: routing, listeners, typed queries, and copies and moves.
#include "zimra/CFileSystemManager.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "MessageText.h"
#include "zimra/Cast.h"
#include "zimra/CConstArray.h"
#include "zimra/CCopyCancelledError.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidVolumeIDError.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CScopedLock.h"
#include "zimra/CStreamError.h"
#include "zimra/CURI.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/CUUIDText.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/Localize.h"

namespace zimra {

namespace {

bool isFileURI(const IURI& uri) {
    return !uri.isEmpty() && !uri.isFolderPath();
}

bool isFolderURI(const IURI& uri) {
    return !uri.isEmpty() && uri.isFolderPath();
}

std::string textOf(const IURI& uri) {
    return detail::utf8Of(uri.toString());
}

// The localised text with "%SRC%" and then "%DEST%" filled in.
String copyMessage(const char* key, const char16_t* defaultText, const IURI& source, const IURI& destination) {
    String message = localize(String(key), String(defaultText));
    message = detail::replaceAll(message, "%SRC%", source.toString());
    return detail::replaceAll(message, "%DEST%", destination.toString());
}

// The errors of copies and moves carry no URI: their message names both sides.
CFileError copyError(const char* key, const char16_t* defaultText, const IURI& source, const IURI& destination) {
    return CFileError(copyMessage(key, defaultText, source, destination), nullptr);
}

// Two folder URIs overlap when one of them lies inside the other, or they are the same.
bool overlaps(const IURI& a, const IURI& b) {
    const std::string first = textOf(a);
    const std::string second = textOf(b);
    return first.rfind(second, 0) == 0 || second.rfind(first, 0) == 0;
}

void closeQuietly(IStreamBase* stream) {
    if (!stream)
        return;
    try {
        stream->close();
    } catch (const CException&) {
        // The copy's own error is the one to report.
    }
}

}  // namespace

CFileSystemManager::CFileSystemManager() : mutex(createMutex()), fileSystems(create<CArray>(10)) {}

CFileSystemManager::~CFileSystemManager() {
    // The file systems hold this manager without a reference while it listens; one that outlives the
    // manager must not call it afterwards.
    if (!volumeListeners.isEmpty()) {
        for (const P<IFileSystem>& fileSystem : fileSystemsInOrder(Order::kNewestFirst)) {
            try {
                fileSystem->removeVolumeListener(this);
            } catch (const CException&) {
                // Nothing more can be done for it in a destructor.
            }
        }
    }
}

// --- routing ----------------------------------------------------------------------------------------------

std::vector<P<IFileSystem>> CFileSystemManager::fileSystemsInOrder(Order order) const {
    std::vector<P<IFileSystem>> result;
    const int32_t count = fileSystems->getCount();
    result.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = order == Order::kNewestFirst ? count - 1 - i : i;
        if (IFileSystem* fileSystem = cast<IFileSystem>(fileSystems->get(index)))
            result.emplace_back(fileSystem);
    }
    return result;
}

P<IFileSystem> CFileSystemManager::accepting(const IURI& uri, Order order) const {
    for (const P<IFileSystem>& fileSystem : fileSystemsInOrder(order)) {
        if (fileSystem->supportsURI(uri))
            return fileSystem;
    }
    return nullptr;
}

P<IFileSystem> CFileSystemManager::acceptingOrFail(const IURI& uri, Order order) const {
    P<IFileSystem> fileSystem = accepting(uri, order);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem;
}

bool CFileSystemManager::supportsURI(const IURI& uri) {
    CScopedLock lock(mutex);
    return accepting(uri, Order::kNewestFirst) != nullptr;
}

bool CFileSystemManager::supportsVolumeID(const String& volumeID) {
    CScopedLock lock(mutex);
    for (const P<IFileSystem>& fileSystem : fileSystemsInOrder(Order::kNewestFirst)) {
        if (fileSystem->supportsVolumeID(volumeID))
            return true;
    }
    return false;
}

P<IFileSystemVolume> CFileSystemManager::getVolumeOfURI(const IURI& uri) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kNewestFirst)->getVolumeOfURI(uri);
}

P<IFileSystemVolume> CFileSystemManager::getVolume(const String& volumeID) {
    CScopedLock lock(mutex);
    for (const P<IFileSystem>& fileSystem : fileSystemsInOrder(Order::kNewestFirst)) {
        if (fileSystem->supportsVolumeID(volumeID))
            return fileSystem->getVolume(volumeID);
    }
    throw CInvalidVolumeIDError(volumeID);
}

P<IConstArray> CFileSystemManager::getVolumes(const String& scheme) {
    CScopedLock lock(mutex);
    P<CConstArray> all = create<CConstArray>();
    for (const P<IFileSystem>& fileSystem : fileSystemsInOrder(Order::kOldestFirst)) {
        if (P<IConstArray> volumes = fileSystem->getVolumes(scheme))
            all->addAll(*volumes);
    }
    return all;
}

int64_t CFileSystemManager::getFreeSpace(const IURI& uri) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kNewestFirst)->getFreeSpace(uri);
}

P<IConstArray> CFileSystemManager::getRoots() {
    CScopedLock lock(mutex);
    P<CConstArray> all = create<CConstArray>();
    for (const P<IFileSystem>& fileSystem : fileSystemsInOrder(Order::kOldestFirst)) {
        if (P<IConstArray> roots = fileSystem->getRoots())
            all->addAll(*roots);
    }
    return all;
}

P<IConstArray> CFileSystemManager::getPathChain(const IURI& uri) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kNewestFirst)->getPathChain(uri);
}

P<IFileObjectCursor> CFileSystemManager::createFolderCursor(const IURI& uri, const String& filter) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kNewestFirst)->createFolderCursor(uri, filter);
}

P<IFileObjectCursor> CFileSystemManager::createShellFolderCursor(const IURI& uri) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kNewestFirst)->createShellFolderCursor(uri);
}

bool CFileSystemManager::isShellURI(const IURI& uri) {
    // Without the lock: callers ask this while another thread may hold the manager for a long copy.
    return acceptingOrFail(uri, Order::kOldestFirst)->isShellURI(uri);
}

P<IFileObject> CFileSystemManager::getFileObject(const IURI& uri) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kNewestFirst)->getFileObject(uri);
}

P<IBase> CFileSystemManager::getImage() {
    return nullptr;
}

P<IStreamFactory> CFileSystemManager::getStreamFactory(const IURI&) {
    return nullptr;
}

P<IFileInformation> CFileSystemManager::getFileInformation(const IURI& uri) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kOldestFirst)->getFileInformation(uri);
}

bool CFileSystemManager::deleteFile(const IURI& uri, bool undoable) {
    CScopedLock lock(mutex);
    const P<IFileSystem> fileSystem = accepting(uri, Order::kOldestFirst);
    return fileSystem && fileSystem->deleteFile(uri, undoable);
}

bool CFileSystemManager::deleteFolder(const IURI& uri, bool undoable) {
    CScopedLock lock(mutex);
    const P<IFileSystem> fileSystem = accepting(uri, Order::kOldestFirst);
    return fileSystem && fileSystem->deleteFolder(uri, undoable);
}

bool CFileSystemManager::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    CScopedLock lock(mutex);
    const P<IFileSystem> fileSystem = accepting(uri, Order::kOldestFirst);
    return fileSystem && fileSystem->deleteNonEmptyFolder(uri, undoable);
}

bool CFileSystemManager::createFolder(const IURI& uri, bool failIfExists) {
    CScopedLock lock(mutex);
    return acceptingOrFail(uri, Order::kOldestFirst)->createFolder(uri, failIfExists);
}

// --- registration and volume listeners ---------------------------------------------------------------------

void CFileSystemManager::addFileSystem(IFileSystem* fileSystem) {
    if (!fileSystem)
        throw CInvalidArgError(String("fileSystem"), String("CFileSystemManager::addFileSystem"), this);
    CScopedLock lock(mutex);
    fileSystems->add(P<IBase>(static_cast<IBase*>(fileSystem)));
    if (!volumeListeners.isEmpty())
        fileSystem->addFrailVolumeListener(this);
}

void CFileSystemManager::removeFileSystem(const IFileSystem* fileSystem) {
    CScopedLock lock(mutex);
    // Held until it has let go of this manager.
    const P<IFileSystem> kept(const_cast<IFileSystem*>(fileSystem));
    if (fileSystem && fileSystems->remove(static_cast<const IBase*>(fileSystem)))
        kept->removeVolumeListener(this);
}

void CFileSystemManager::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock lock(mutex);
    volumeListeners.add(listener, false);
    if (volumeListeners.getCount() == 1)
        subscribeToFileSystems(true);
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock lock(mutex);
    volumeListeners.add(listener, true);
    if (volumeListeners.getCount() == 1)
        subscribeToFileSystems(true);
}

void CFileSystemManager::removeVolumeListener(const IFileSystemVolumeListener* listener) {
    CScopedLock lock(mutex);
    volumeListeners.remove(listener);
    if (volumeListeners.isEmpty())
        subscribeToFileSystems(false);
}

void CFileSystemManager::subscribeToFileSystems(bool subscribe) {
    for (const P<IFileSystem>& fileSystem : fileSystemsInOrder(Order::kNewestFirst)) {
        if (subscribe)
            fileSystem->addFrailVolumeListener(this);
        else
            fileSystem->removeVolumeListener(this);
    }
}

void CFileSystemManager::forwardVolumeEvent(const IURI& volumeURI, bool added) {
    CScopedLock lock(mutex);
    std::vector<P<IFileSystemVolumeListener>> listeners;
    const P<IFrailEnum> entries = volumeListeners.createEnum();
    while (entries->hasMoreElements()) {
        if (IFileSystemVolumeListener* listener = TFrailArray<IFileSystemVolumeListener>::getListener(entries->next()))
            listeners.emplace_back(listener);
    }
    for (auto listener = listeners.rbegin(); listener != listeners.rend(); ++listener) {
        if (added)
            (*listener)->onVolumeAdded(*this, volumeURI);
        else
            (*listener)->onVolumeRemoved(*this, volumeURI);
    }
}

void CFileSystemManager::onVolumeAdded(IFileSystem&, const IURI& volumeURI) {
    forwardVolumeEvent(volumeURI, true);
}

void CFileSystemManager::onVolumeRemoved(IFileSystem&, const IURI& volumeURI) {
    forwardVolumeEvent(volumeURI, false);
}

// --- typed queries -----------------------------------------------------------------------------------------

P<IFileObject> CFileSystemManager::getFileObjectQuietly(const IURI& uri) {
    try {
        return getFileObject(uri);
    } catch (const CError&) {
        return nullptr;
    }
}

bool CFileSystemManager::isFile(const IURI& uri) {
    if (!isFileURI(uri))
        return false;
    const P<IFileObject> object = getFileObjectQuietly(uri);
    try {
        return object && object->isFile();
    } catch (const CError&) {
        return false;
    }
}

bool CFileSystemManager::isFolder(const IURI& uri) {
    if (!isFolderURI(uri))
        return false;
    const P<IFileObject> object = getFileObjectQuietly(uri);
    try {
        return object && object->isFolder();
    } catch (const CError&) {
        return false;
    }
}

int64_t CFileSystemManager::getFileSize(const IURI& uri) {
    if (!isFileURI(uri))
        throw CFileNotFoundError(&uri);
    const P<IFileObject> object = getFileObjectQuietly(uri);
    if (!object || object->isFolder())
        throw CFileNotFoundError(&uri);
    return object->getSize();
}

// --- copies and moves --------------------------------------------------------------------------------------

void CFileSystemManager::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                                  ICopyFileProgessListener* progress) {
    if (!isFileURI(source) || !isFileURI(destination))
        throw CInvalidArgError(String(u""), String(u""), this);
    // Writing a file onto itself would empty it before it is read.
    if (textOf(source) == textOf(destination)) {
        throw copyError("zimra.CFileSystemManager.CopyFile.Error.SameFile",
                        u"Error copying file '%SRC%' to '%DEST%'. Source and destination are the same file.",
                        source, destination);
    }
    bool completed;
    {
        CScopedLock lock(mutex);
        if (const P<IFileSystem> fileSystem = accepting(destination, Order::kNewestFirst)) {
            try {
                fileSystem->copyFile(source, destination, overwrite, progress);
                return;
            } catch (const CMethodNotImplementedError&) {
                // This file system leaves copying to the manager.
            }
        }
        completed = copyThroughStreams(source, destination, overwrite, progress);
    }
    if (!completed) {
        throw CCopyCancelledError(copyMessage("zimra.CFileSystemManager.CopyFile.Cancelled",
                                              u"Copying file '%SRC%' to '%DEST%' was cancelled.", source,
                                              destination));
    }
}

bool CFileSystemManager::copyThroughStreams(const IURI& source, const IURI& destination, bool overwrite,
                                            ICopyFileProgessListener* progress) {
    const bool replacing = isFile(destination);
    if (!overwrite && replacing) {
        throw copyError("zimra.CFileSystemManager.CopyFile.Error.FileExists",
                        u"Error copying file '%SRC%' to '%DEST%'. The file already exists.", source, destination);
    }
    if (!replacing)
        return copyStreamsInto(source, destination, progress);
    // An existing file gives way only to a whole copy: the copy is written beside it first, so that a source
    // failing half way leaves the old file as it was.
    const P<CURI> staged = create<CURI>(fromUTF8(textOf(destination) + ".kiln-" + createUUID().c_str() + ".part"));
    const auto dropStaged = [&] {
        try {
            deleteFile(*staged, false);
        } catch (const CException&) {
        }
    };
    try {
        if (!copyStreamsInto(source, *staged, progress)) {
            dropStaged();
            return false;
        }
        const String from = staged->isScheme(String("file")) ? get<IPathes>()->uriToPath(*staged, false) : String();
        const String to = destination.isScheme(String("file")) ? get<IPathes>()->uriToPath(destination, false) : String();
        if (!from->isNull() && !from->isEmpty() && !to->isNull() && !to->isEmpty()) {
            std::error_code error;
            std::filesystem::rename(detail::utf8Of(from), detail::utf8Of(to), error);
            if (error)
                throw copyError("zimra.CFileSystemManager.CopyFile.Error",
                                u"Error copying file '%SRC%' to '%DEST%'.", source, destination);
        } else {
            // A file system without renaming gets the finished copy, which cannot fail half way on its
            // source's account.
            copyStreamsInto(*staged, destination, nullptr);
            dropStaged();
        }
    } catch (...) {
        dropStaged();
        throw;
    }
    return true;
}

bool CFileSystemManager::copyStreamsInto(const IURI& source, const IURI& destination,
                                         ICopyFileProgessListener* progress) {
    IStreamManager& streams = *get<IStreamManager>();
    // The source is opened first: a source that cannot be read must not cost the destination its content.
    const P<IInStream> in = streams.createInStream(source, IStreamFactory::kShareRead);
    P<IOutStream> out;
    try {
        out = streams.createOutStream(destination, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways,
                                      false);
    } catch (...) {
        closeQuietly(in.get());
        throw;
    }
    bool completed;
    try {
        completed = copyStream(*in, *out, progress, kCopyBufferSize, source);
    } catch (...) {
        closeQuietly(in.get());
        closeQuietly(out.get());
        // What was written is no copy of anything.
        try {
            deleteFile(destination, false);
        } catch (const CException&) {
        }
        throw;
    }
    in->close();
    out->close();
    if (!completed) {
        try {
            deleteFile(destination, false);
        } catch (const CError&) {
            // The cancellation is what the caller has to hear about.
        }
    }
    return completed;
}

bool CFileSystemManager::copyStream(IInStream& in, IOutStream& out, ICopyFileProgessListener* progress,
                                    int32_t bufferSize, const IURI& source) {
    if (bufferSize <= 0)
        bufferSize = kCopyBufferSize;
    const P<IInStream> keptIn(&in);
    const P<IOutStream> keptOut(&out);
    const P<ICopyFileProgessListener> keptProgress(progress);
    std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize));
    const int64_t total = in.getSize();
    if (in.isEndOfStream())
        return true;
    for (;;) {
        const int32_t n = in.read(buffer.data(), bufferSize);
        if (progress && !progress->onCopyProgress(in.getPosition(), total))
            return false;
        if (n > 0)
            out.writeFully(buffer.data(), n);
        if (in.isEndOfStream())
            return true;
        // A read delivers at least one byte until the end; one that does not would repeat forever.
        if (n <= 0) {
            throw CStreamError(String(u"Error reading '%URI%': the stream delivered no data before its end."),
                               &source);
        }
    }
}

bool CFileSystemManager::moveFile(const IURI& source, const IURI& destination, bool overwrite,
                                  ICopyFileProgessListener* progress) {
    if (!isFileURI(source) || !isFileURI(destination))
        throw CInvalidArgError(String(u""), String(u""), this);
    try {
        copyFile(source, destination, overwrite, progress);
    } catch (const CCopyCancelledError&) {
        return false;
    }
    if (isFile(destination))
        return deleteFile(source, true);
    return false;
}

bool CFileSystemManager::moveFile(const IURI& source, const IURI& destination, bool overwrite) {
    return moveFile(source, destination, overwrite, nullptr);
}

bool CFileSystemManager::moveFolder(const IURI& source, const IURI& destination, bool overwrite) {
    if (isFolderURI(source) && isFolderURI(destination) && overlaps(source, destination)) {
        // Deleting or filling the destination would destroy the source it is part of, or that is part of it.
        throw copyError("zimra.CFileSystemManager.MoveFolderFailed.Overlap",
                        u"Error moving folder '%SRC%' to '%DEST%'. One folder lies inside the other.", source,
                        destination);
    }
    copyFolderForMove(source, destination, overwrite);
    if (isFolder(destination))
        return deleteNonEmptyFolder(source, true);
    return false;
}

bool CFileSystemManager::copyFolderForMove(const IURI& source, const IURI& destination, bool overwrite) {
    if (!isFolderURI(source) || !isFolderURI(destination))
        throw CInvalidArgError(String(u""), String(u""), this);
    if (isFolder(destination) && overwrite)
        deleteNonEmptyFolder(destination, false);
    if (isFolder(destination)) {
        throw copyError("zimra.CFileSystemManager.MoveFolderFailed.FolderExists",
                        u"Error moving folder '%SRC%' to '%DEST%'. The folder already exists.", source, destination);
    }
    createFolder(destination, false);
    if (!isFolder(destination)) {
        throw copyError("zimra.CFileSystemManager.MoveFolderFailed.CreateFolder",
                        u"Error moving folder '%SRC%' to '%DEST%'. Could not create the folder.", source,
                        destination);
    }
    const P<IFileObjectCursor> cursor = createFolderCursor(source, String(u""));
    while (cursor->moveNext()) {
        const P<IURI> child = cursor->getURI();
        const P<IURI> childDestination = child->clone();
        childDestination->makeRelativeTo(source);
        // An entry that is not named below the source cannot be placed below the destination; taken as it
        // is, it would be copied onto itself.
        if (!childDestination->isRelative()) {
            throw copyError("zimra.CFileSystemManager.MoveFolderFailed", u"Error moving folder '%SRC%' to '%DEST%'.",
                            source, destination);
        }
        childDestination->resolve(destination);
        if (cursor->isFolder()) {
            copyFolderForMove(*child, *childDestination, overwrite);
        } else {
            try {
                copyFile(*child, *childDestination, overwrite, nullptr);
            } catch (const CError&) {
                throw copyError("zimra.CFileSystemManager.MoveFolderFailed",
                                u"Error moving folder '%SRC%' to '%DEST%'.", source, destination);
            }
        }
    }
    return true;
}

}  // namespace zimra
