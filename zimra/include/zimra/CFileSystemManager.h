// The process-wide file-system manager: routing to the registered file systems, copies and moves across
// them, typed queries, and one place to listen for volumes.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/IFileSystemManager.h"
#include "zimra/IFileSystemVolumeListener.h"
#include "zimra/IInStream.h"
#include "zimra/IMutex.h"
#include "zimra/IOutStream.h"
#include "zimra/TFrailArray.h"

namespace zimra {

// Most operations go to the newest registered file system that accepts the URI; getFileInformation,
// createFolder, the deletes and isShellURI go to the oldest. Routed calls run one at a time under a
// re-entrant mutex (isShellURI takes none), so a file system may call back into the manager on its own
// thread. A file system's error reaches the caller and no other file system is tried.
//
// A copy that the destination's file system does not do itself is done here through streams. A copy
// never truncates its destination before the source is open, a copy or move of an item onto itself and a
// folder move into or over itself are refused, and a cancelled copy ends in CCopyCancelledError after its
// partial destination was deleted.
//
// The manager listens to its file systems, without holding a reference to them for that, only while it
// has listeners of its own; their events reach those listeners with the manager as the file system.
class CFileSystemManager : public CObject,
                           public virtual IFileSystemManager,
                           public virtual IFileSystemVolumeListener {
public:
    static constexpr int32_t kCopyBufferSize = 65536;

    CFileSystemManager();
    ~CFileSystemManager() override;
    CFileSystemManager(const CFileSystemManager&) = delete;
    CFileSystemManager& operator=(const CFileSystemManager&) = delete;

    bool supportsURI(const IURI& uri) override;
    bool supportsVolumeID(const String& volumeID) override;
    P<IFileSystemVolume> getVolumeOfURI(const IURI& uri) override;
    // CInvalidVolumeIDError when no file system knows the id.
    P<IFileSystemVolume> getVolume(const String& volumeID) override;
    P<IConstArray> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(const IFileSystemVolumeListener* listener) override;
    int64_t getFreeSpace(const IURI& uri) override;
    P<IConstArray> getRoots() override;
    P<IConstArray> getPathChain(const IURI& uri) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createShellFolderCursor(const IURI& uri) override;
    bool isShellURI(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;
    // Null: the manager offers neither an image nor a stream factory of its own.
    P<IBase> getImage() override;
    P<IStreamFactory> getStreamFactory(const IURI& uri) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // CInvalidArgError for an empty or folder URI on either side.
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* progress) override;
    // False when no file system accepts the URI.
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

    // A null file system is refused with CInvalidArgError.
    void addFileSystem(IFileSystem* fileSystem) override;
    void removeFileSystem(const IFileSystem* fileSystem) override;
    int64_t getFileSize(const IURI& uri) override;
    bool isFile(const IURI& uri) override;
    bool isFolder(const IURI& uri) override;
    // A cancelled copy gives false and keeps the source.
    bool moveFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* progress) override;
    bool moveFile(const IURI& source, const IURI& destination, bool overwrite) override;
    bool moveFolder(const IURI& source, const IURI& destination, bool overwrite) override;

    void onVolumeAdded(IFileSystem& fileSystem, const IURI& volumeURI) override;
    void onVolumeRemoved(IFileSystem& fileSystem, const IURI& volumeURI) override;

private:
    enum class Order { kNewestFirst, kOldestFirst };

    // The file systems as they are registered now, in the order asked for.
    std::vector<P<IFileSystem>> fileSystemsInOrder(Order order) const;
    // The first file system in that order that accepts the URI, or null.
    P<IFileSystem> accepting(const IURI& uri, Order order) const;
    // As accepting, with CURITypeNotSupportedError for the URI when there is none.
    P<IFileSystem> acceptingOrFail(const IURI& uri, Order order) const;
    // Every framework error on the way reads as null.
    P<IFileObject> getFileObjectQuietly(const IURI& uri);
    void subscribeToFileSystems(bool subscribe);
    void forwardVolumeEvent(const IURI& volumeURI, bool added);

    // The copy through streams; false when the progress listener cancelled it.
    bool copyThroughStreams(const IURI& source, const IURI& destination, bool overwrite,
                            ICopyFileProgessListener* progress);
    // The plain copy into a file of that name; a copy that fails leaves no file there.
    bool copyStreamsInto(const IURI& source, const IURI& destination, ICopyFileProgessListener* progress);
    // false when cancelled; a read that delivers nothing before the end fails with CStreamError.
    static bool copyStream(IInStream& in, IOutStream& out, ICopyFileProgessListener* progress,
                           int32_t bufferSize, const IURI& source);
    // True once the whole tree is copied; throws otherwise.
    bool copyFolderForMove(const IURI& source, const IURI& destination, bool overwrite);

    P<IMutex> mutex;
    P<CArray> fileSystems;
    TFrailArray<IFileSystemVolumeListener> volumeListeners;
};

}  // namespace zimra
