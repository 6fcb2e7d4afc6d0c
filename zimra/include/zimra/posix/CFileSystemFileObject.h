// One local file or folder named by a "file" URI, as the system described it when the object was made.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IFileObject.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra::posix {

// A snapshot: the system is asked once, by the constructor. Links are followed; a link whose target is
// missing describes the link itself. Times are -1 where the file system keeps none (creation times on
// many file systems).
class CFileSystemFileObject : public CObject, public virtual IFileObject {
public:
    // CFileNotFoundError naming the URI when the item does not exist (also for a URI that is no local
    // path); CFileAccessDeniedError when a folder on the way may not be searched.
    explicit CFileSystemFileObject(const IURI& uri);

    bool isFile() override { return !folder; }
    bool isFolder() override { return folder; }
    int64_t getSize() override { return size; }
    int64_t getLastAccessTime() override { return accessTime; }
    int64_t getLastWriteTime() override { return writeTime; }
    int64_t getCreationTime() override { return creationTime; }
    P<IURI> getURI() override;
    // The last segment of the path ("/" for the root).
    String getName() const { return name; }

private:
    P<IURI> uri;
    String name;
    bool folder = false;
    int64_t size = 0;
    int64_t accessTime = -1;
    int64_t writeTime = -1;
    int64_t creationTime = -1;
};

}  // namespace zimra::posix
