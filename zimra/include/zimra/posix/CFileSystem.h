// The file system of this machine: local files and folders by "file" URIs, shell items by "shellid" URIs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IFileSystem.h"
#include "zimra/IMutex.h"
#include "zimra/TFrailArray.h"
#include "zimra/posix/CVolumeManager.h"

namespace zimra::posix {

// Failures are framework errors whose localised message names the item: CFileNotFoundError where an item
// or a folder on its way is missing, CFileAccessDeniedError where rights are lacking, CFileError or CError
// otherwise (a full disk included, with the system's text).
//
// A copy is written to a temporary file beside the destination and renamed over it only when complete, so
// a copy that fails or is cancelled leaves the destination as it was; a cancelled copy ends in
// CCopyCancelledError. Undoable deletes move the item to the freedesktop trash. A folder-tree delete never
// follows a link: a link inside the tree, or the folder itself when it is a link, is removed as a link.
//
// Volumes are mount points. Volume listeners hear of mounts that appear or disappear when checkVolumes
// runs, which the owner of an event loop calls from time to time; the mounts seen when the first listener
// was added are the starting point.
class CFileSystem : public CObject, public virtual IFileSystem {
public:
    CFileSystem();
    explicit CFileSystem(P<CVolumeManager> volumes);
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool supportsURI(const IURI& uri) override;
    bool supportsVolumeID(const String& volumeID) override;
    // CURITypeNotSupportedError when the URI has no local path.
    P<IFileSystemVolume> getVolumeOfURI(const IURI& uri) override;
    // CInvalidVolumeIDError for an id that does not begin with "osfs:".
    P<IFileSystemVolume> getVolume(const String& volumeID) override;
    // The "osfs:" ids of the mounted volumes, as CVariantString values, for an empty scheme or "file"; none for
    // any other scheme.
    P<IConstArray> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(const IFileSystemVolumeListener* listener) override;
    // The bytes the calling user may still write on the volume of the URI.
    int64_t getFreeSpace(const IURI& uri) override;
    // The desktop's "shellid" URI.
    P<IConstArray> getRoots() override;
    // The desktop's "shellid" URI, then the "file" URIs of the root and every folder down to the item.
    P<IConstArray> getPathChain(const IURI& uri) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    // Every entry of the folder.
    P<IFileObjectCursor> createShellFolderCursor(const IURI& uri) override;
    bool isShellURI(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;
    // The "embeddedresourceicon" URI of the file system's own 16 x 16 icon.
    P<IBase> getImage() override;
    P<IStreamFactory> getStreamFactory(const IURI& uri) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* progress) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

    // Compares the mounted volumes with those of the last check and tells the listeners, newest first, of
    // each that appeared or disappeared. Nothing happens while there is no listener.
    void checkVolumes();
    // The same with the mounts of a mountinfo text.
    void checkVolumes(const std::string& mountInfoText);

    // The pixels of the file system's own icon, 16 x 16, red, green, blue and alpha bytes.
    static const uint8_t kIconPixels[16 * 16 * 4];

private:
    void startWatching();
    void compareVolumes(const std::vector<CVolumeManager::MountEntry>& mounts);
    void announce(const std::string& mountPoint, bool added);
    bool deleteItem(const IURI& uri, bool undoable, bool folder);
    bool moveToTrash(const IURI& uri, const std::string& path);
    bool removeTree(const IURI& uri, const std::string& path);

    P<CVolumeManager> volumes;
    P<IMutex> listenerLock;
    TFrailArray<IFileSystemVolumeListener> listeners;
    bool watching = false;
    std::vector<std::string> knownVolumes;
};

}  // namespace zimra::posix
