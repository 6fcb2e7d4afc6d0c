// A loaded zip package browsed as a read-only file system of "zipfile" URIs.
#pragma once

#include "zimra/CObject.h"
#include "zimra/archive/IArchiveFileSystem.h"
#include "zimra/archive/zip/CZipReader.h"

namespace zimra::archive::zip {

// Items are found by the path of their URI alone (query and fragment ignored). The package has no
// volumes; every changing operation throws CMethodNotImplementedError naming itself.
class CZipFileSystem : public CObject, public virtual IArchiveFileSystem {
public:
    explicit CZipFileSystem(const P<CZipReader>& reader);
    ~CZipFileSystem() override;

    String getMimeType() override;

    bool supportsURI(const IURI& uri) override;
    bool supportsVolumeID(const String&) override { return false; }
    P<IFileSystemVolume> getVolumeOfURI(const IURI&) override { return nullptr; }
    P<IFileSystemVolume> getVolume(const String&) override { return nullptr; }
    P<IConstArray> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener*) override {}
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void removeVolumeListener(const IFileSystemVolumeListener*) override {}
    int64_t getFreeSpace(const IURI&) override { return -1; }
    // The URIs of the entries at the top of the package (files and folder entries).
    P<IConstArray> getRoots() override;
    P<IConstArray> getPathChain(const IURI& uri) override;
    // The filter is ignored.
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createShellFolderCursor(const IURI& uri) override;
    bool isShellURI(const IURI&) override { return false; }
    P<IFileObject> getFileObject(const IURI& uri) override;
    P<IBase> getImage() override { return nullptr; }
    P<IStreamFactory> getStreamFactory(const IURI& uri) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

private:
    P<CZipReader> reader;
};

}  // namespace zimra::archive::zip
