// The entries of one folder of a zip package, one after another.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/IFileObject.h"
#include "zimra/archive/zip/CZipReader.h"

namespace zimra::archive::zip {

// The children are the entries whose parent path is the folder's path, in archive order. A file stored in
// a folder that has no entry of its own is no child of the root; it is reached by its URI or by a cursor
// on its folder's URI.
class CZipFileObjectCursor : public CObject, public virtual IFileObjectCursor {
public:
    // The reader of the package the folder URI names; CException "CZipFileObjectCursor: wrong URI '...'"
    // for a URI that is not "zipfile".
    CZipFileObjectCursor(const P<CZipReader>& reader, const IURI& folder);
    // Loads the package that the folder URI's fragment names. A package that cannot be read throws its
    // CArchiveException instead of looking like an empty folder.
    explicit CZipFileObjectCursor(const IURI& folder);
    ~CZipFileObjectCursor() override;

    bool moveNext() override;
    // The current child's; CError "The cursor has no current entry." before the first and after the last.
    int32_t getObjectType() override { return isFolder() ? 1 : 0; }
    bool isFile() override;
    bool isFolder() override;
    bool hasSubFolders() override { return isFolder(); }
    bool isFileSystemAncestor() override { return isFolder(); }
    void setCreatedTimeMicros(int64_t micros) override { current().setCreatedTimeMicros(micros); }
    int32_t getAttributes() override { return current().getAttributes(); }
    void setAttributes(int32_t flags) override { current().setAttributes(flags); }
    P<IURI> getIconURI(bool open) override { return current().getIconURI(open); }
    String getTypeName() override { return String(u""); }
    int64_t getSize() override;
    int64_t getLastAccessTime() override;
    int64_t getLastWriteTime() override;
    int64_t getCreationTime() override;
    P<IURI> getURI() override;
    String getName() override;
    int32_t getChildCount() const { return static_cast<int32_t>(children.size()); }
    // A cursor over the current child when it is a folder, else null.
    P<IFileObjectCursor> createFolderCursor();

private:
    void collect(const IURI& folder);
    CZipFileObject& current() const;

    P<CZipReader> reader;
    std::vector<P<CZipFileObject>> children;
    int32_t index = -1;
};

}  // namespace zimra::archive::zip
