// A file or folder of a file system, and the cursor that walks the entries of a folder.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Times are signed 64-bit counts of microseconds since 1900-01-01 00:00:00 UTC.
class IFileObject : public virtual IBase {
public:
    // 1 for a folder, 0 for a file.
    virtual int32_t getObjectType() = 0;
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    // Whether the item may hold folders, and file-system items.
    virtual bool hasSubFolders() = 0;
    virtual bool isFileSystemAncestor() = 0;
    // The item's display name.
    virtual String getName() = 0;
    // In bytes.
    virtual int64_t getSize() = 0;
    virtual int64_t getLastAccessTime() = 0;
    virtual int64_t getLastWriteTime() = 0;
    virtual int64_t getCreationTime() = 0;
    // Sets the creation time on the medium; CReadOnlyError for items that cannot be changed.
    virtual void setCreatedTimeMicros(int64_t micros) = 0;
    // Bit 0 hidden, bit 1 read-only (kFileAttributeHidden, kFileAttributeReadOnly).
    virtual int32_t getAttributes() = 0;
    // CReadOnlyError for items that cannot be changed.
    virtual void setAttributes(int32_t flags) = 0;
    // A folder's URI ends with "/".
    virtual P<IURI> getURI() = 0;
    // The icon URI of the item (in its open form for a folder when asked); null when there is none.
    virtual P<IURI> getIconURI(bool open) = 0;
    // The description of the item's type; empty when there is none.
    virtual String getTypeName() = 0;
};

// The cursor is itself the file object of its current entry.
class IFileObjectCursor : public virtual IFileObject {
public:
    // Advances to the next entry; false at the end. The first call reaches the first entry.
    virtual bool moveNext() = 0;
};

}  // namespace zimra
