// A file or folder of a file system, and the cursor that walks the entries of a folder.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra {

// Times are signed 64-bit counts of microseconds since 1900-01-01 00:00:00 UTC.
class IFileObject : public virtual IBase {
public:
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    // In bytes.
    virtual int64_t getSize() = 0;
    virtual int64_t getLastAccessTime() = 0;
    virtual int64_t getLastWriteTime() = 0;
    virtual int64_t getCreationTime() = 0;
    // A folder's URI ends with "/".
    virtual P<IURI> getURI() = 0;
};

// The cursor is itself the file object of its current entry.
class IFileObjectCursor : public virtual IFileObject {
public:
    // Advances to the next entry; false at the end. The first call reaches the first entry.
    virtual bool moveNext() = 0;
};

}  // namespace zimra
