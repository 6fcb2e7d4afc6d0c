// An entry that is to be written into an archive: its place (a URI whose path is the path inside the
// archive), comment and time.
#pragma once

#include "zimra/CReadOnlyError.h"
#include "zimra/FileObjectFacts.h"
#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IURI.h"
#include "zimra/archive/IArchiveFileObject.h"

namespace zimra::archive {

// A path ending in "/" makes a folder entry. The size is unknown (-1) until the archive is written.
class CArchiveFileObject : public CObject, public virtual IArchiveFileObject {
public:
    // A time of -1 (microseconds since 1900, UTC) means now.
    CArchiveFileObject(const IURI& uri, const String& comment, int64_t time = -1);
    ~CArchiveFileObject() override;

    int32_t getObjectType() override { return isFolder() ? 1 : 0; }
    bool isFile() override;
    bool isFolder() override;
    bool hasSubFolders() override { return isFolder(); }
    bool isFileSystemAncestor() override { return isFolder(); }
    // An entry is made as it is: CReadOnlyError.
    void setCreatedTimeMicros(int64_t) override { throw CReadOnlyError(name); }
    int32_t getAttributes() override { return 0; }
    void setAttributes(int32_t) override { throw CReadOnlyError(name); }
    P<IURI> getIconURI(bool open) override { return iconURIOfItem(name, isFolder(), open); }
    String getTypeName() override { return isFolder() ? String(u"") : typeNameOfItem(name); }
    int64_t getSize() override { return -1; }
    int64_t getLastAccessTime() override { return time; }
    int64_t getLastWriteTime() override { return time; }
    int64_t getCreationTime() override { return time; }
    P<IURI> getURI() override;
    String getName() override { return name; }
    int64_t getCompressedSize() override { return -1; }
    String getComment() override { return comment; }

private:
    P<IURI> uri;
    String name;
    String comment;
    int64_t time;
};

}  // namespace zimra::archive
