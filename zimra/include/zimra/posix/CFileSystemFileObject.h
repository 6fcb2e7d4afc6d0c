// One local file or folder named by a "file" URI, as the system described it when the object was made.
#pragma once

#include <cstdint>
#include <string>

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

    int32_t getObjectType() override { return folder ? 1 : 0; }
    bool isFile() override { return !folder; }
    bool isFolder() override { return folder; }
    bool hasSubFolders() override { return folder; }
    bool isFileSystemAncestor() override { return folder; }
    int64_t getSize() override { return size; }
    int64_t getLastAccessTime() override { return accessTime; }
    int64_t getLastWriteTime() override { return writeTime; }
    int64_t getCreationTime() override { return creationTime; }
    // No file system here lets a creation time be set: CError, and the snapshot stays.
    void setCreatedTimeMicros(int64_t micros) override;
    // Hidden for a name that begins with "."; read-only without the owner's write permission.
    int32_t getAttributes() override { return attributes; }
    // Changes the read-only flag on the disk, then in the snapshot; the hidden flag belongs to the name.
    void setAttributes(int32_t flags) override;
    P<IURI> getURI() override;
    P<IURI> getIconURI(bool open) override;
    // The file-types manager's description of the extension; empty for a folder.
    String getTypeName() override;
    // The last segment of the path ("/" for the root).
    String getName() override { return name; }

private:
    P<IURI> uri;
    std::string path;
    String name;
    int32_t attributes = 0;
    bool folder = false;
    int64_t size = 0;
    int64_t accessTime = -1;
    int64_t writeTime = -1;
    int64_t creationTime = -1;
};

}  // namespace zimra::posix
