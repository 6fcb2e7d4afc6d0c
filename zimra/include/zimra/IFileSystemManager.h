// The process-wide file system that routes each request to the registered file system serving the URI.
#pragma once

#include <cstdint>

#include "zimra/IFileSystem.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IFileSystemManager : public virtual IFileSystem {
public:
    // The manager keeps its own reference; no duplicate check.
    virtual void addFileSystem(IFileSystem* fileSystem) = 0;
    // Removes the first registration of that object; nothing when it is not registered.
    virtual void removeFileSystem(const IFileSystem* fileSystem) = 0;
    // CFileNotFoundError for a folder URI, a folder or a missing item.
    virtual int64_t getFileSize(const IURI& uri) = 0;
    // Never throw: anything that goes wrong on the way means false. A folder URI is never a file, and only
    // a folder URI can be a folder.
    virtual bool isFile(const IURI& uri) = 0;
    virtual bool isFolder(const IURI& uri) = 0;
    // The source is deleted (undoably) once the copy exists; false when the move did not happen.
    virtual bool moveFile(const IURI& source, const IURI& destination, bool overwrite,
                          ICopyFileProgessListener* progress) = 0;
    virtual bool moveFile(const IURI& source, const IURI& destination, bool overwrite) = 0;
    // Copies the whole tree, then deletes the source tree (undoably); false when the source stayed.
    virtual bool moveFolder(const IURI& source, const IURI& destination, bool overwrite) = 0;
};

// get<IFileSystemManager>(): a CFileSystemManager.
template <>
P<IFileSystemManager>& createSingleton<IFileSystemManager>(P<IFileSystemManager>& out);

}  // namespace zimra
