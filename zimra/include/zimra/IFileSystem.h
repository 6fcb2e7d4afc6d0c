// The interface of every file system: the operating system's files, devices, archives and the like.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstArray.h"
#include "zimra/ICopyFileProgessListener.h"
#include "zimra/IFileInformation.h"
#include "zimra/IFileObject.h"
#include "zimra/IFileSystemVolume.h"
#include "zimra/IFileSystemVolumeListener.h"
#include "zimra/IStreamFactory.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Items are named by URIs; a folder's URI ends with "/". Operations on URIs the file system does not
// serve are the caller's mistake: ask supportsURI first.
class IFileSystem : public virtual IBase {
public:
    virtual bool supportsURI(const IURI& uri) = 0;
    virtual bool supportsVolumeID(const String& volumeID) = 0;
    virtual P<IFileSystemVolume> getVolumeOfURI(const IURI& uri) = 0;
    virtual P<IFileSystemVolume> getVolume(const String& volumeID) = 0;
    // The volumes whose URIs have the scheme; an empty scheme asks for all.
    virtual P<IConstArray> getVolumes(const String& scheme) = 0;
    // Held without a reference: the listener removes itself before it goes away.
    virtual void addFrailVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Held with a reference.
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual void removeVolumeListener(const IFileSystemVolumeListener* listener) = 0;
    // Free bytes on the volume that holds the URI.
    virtual int64_t getFreeSpace(const IURI& uri) = 0;
    // The top-level URIs.
    virtual P<IConstArray> getRoots() = 0;
    // One URI per level from the top of the namespace down to the item.
    virtual P<IConstArray> getPathChain(const IURI& uri) = 0;
    virtual P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) = 0;
    virtual P<IFileObjectCursor> createShellFolderCursor(const IURI& uri) = 0;
    // True when the URI names something other than a plain file path.
    virtual bool isShellURI(const IURI& uri) = 0;
    virtual P<IFileObject> getFileObject(const IURI& uri) = 0;
    // An image the file system offers for itself, or null.
    virtual P<IBase> getImage() = 0;
    // A factory of streams for the file system's contents, or null when the stream manager serves them.
    virtual P<IStreamFactory> getStreamFactory(const IURI& uri) = 0;
    virtual P<IFileInformation> getFileInformation(const IURI& uri) = 0;
    // Throws CMethodNotImplementedError "IFileSystem::copyFile" unless the file system copies itself.
    virtual void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                          ICopyFileProgessListener* progress);
    // undoable asks for a deletion that can be undone (into the trash).
    virtual bool deleteFile(const IURI& uri, bool undoable) = 0;
    // An empty folder.
    virtual bool deleteFolder(const IURI& uri, bool undoable) = 0;
    // A folder with everything in it.
    virtual bool deleteNonEmptyFolder(const IURI& uri, bool undoable) = 0;
    // An existing folder counts as success unless failIfExists.
    virtual bool createFolder(const IURI& uri, bool failIfExists) = 0;
};

}  // namespace zimra
