// An entry that a zip reader found: its "zipfile" URI, sizes, time and comment.
#pragma once

#include "zimra/CReadOnlyError.h"
#include "zimra/FileObjectFacts.h"
#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IURI.h"
#include "zimra/archive/IArchiveFileObject.h"

namespace zimra::archive::zip {

// The URI has the scheme "zipfile", the path "/" + the stored name, the query "offset=" + the entry's
// place in the archive and, as fragment, the text of the archive's own URI. A stored name ending in "/"
// is a folder entry.
class CZipFileObject : public CObject, public virtual IArchiveFileObject {
public:
    // offset: where the entry's directory record lies, as minizip reports it; time: microseconds since
    // 1900, UTC.
    CZipFileObject(const String& storedName, const String& comment, int64_t offset, int64_t size,
                   int64_t compressedSize, int64_t time, const String& sourceText);
    ~CZipFileObject() override;

    int32_t getObjectType() override { return folder ? 1 : 0; }
    bool isFile() override { return !folder; }
    bool isFolder() override { return folder; }
    bool hasSubFolders() override { return folder; }
    bool isFileSystemAncestor() override { return folder; }
    // The entries of a package read are read-only.
    void setCreatedTimeMicros(int64_t) override { throw CReadOnlyError(name); }
    int32_t getAttributes() override { return kFileAttributeReadOnly; }
    void setAttributes(int32_t) override { throw CReadOnlyError(name); }
    P<IURI> getIconURI(bool open) override { return iconURIOfItem(name, folder, open); }
    String getTypeName() override { return folder ? String(u"") : typeNameOfItem(name); }
    int64_t getSize() override { return size; }
    int64_t getLastAccessTime() override { return time; }
    int64_t getLastWriteTime() override { return time; }
    int64_t getCreationTime() override { return time; }
    P<IURI> getURI() override;
    String getName() override { return name; }
    int64_t getCompressedSize() override { return compressedSize; }
    String getComment() override { return comment; }

    int64_t getOffset() const { return offset; }
    String getStoredName() const { return storedName; }
    // The decoded path of the entry's URI ("/" + the stored name).
    String getPath() const;

private:
    P<IURI> uri;
    String storedName;
    String name;
    String comment;
    int64_t offset;
    int64_t size;
    int64_t compressedSize;
    int64_t time;
    bool folder;
};

}  // namespace zimra::archive::zip
