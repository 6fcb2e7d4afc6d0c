// The entries of one local folder that match a name pattern, one after another.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <string>

#include "zimra/CObject.h"
#include "zimra/CURI.h"
#include "zimra/IFileObject.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra::posix {

// Lists in the order the system returns the entries, hidden ones included, "." and ".." never. The
// pattern is a shell wildcard pattern ("*", "*.mp3", "track??.wav") matched without regard to case; an
// empty pattern is "*". A folder that cannot be listed (missing, no access) gives an empty cursor. Each
// entry is described when the cursor reaches it; links are followed as for CFileSystemFileObject.
class CFileSystemFolderCursor : public CObject, public virtual IFileObjectCursor {
public:
    CFileSystemFolderCursor(const IURI& folderURI, const String& pattern);
    ~CFileSystemFolderCursor() override;
    CFileSystemFolderCursor(const CFileSystemFolderCursor&) = delete;
    CFileSystemFolderCursor& operator=(const CFileSystemFolderCursor&) = delete;

    bool moveNext() override;

    // The current entry's; CError "The cursor has no current entry." before the first and after the last.
    int32_t getObjectType() override;
    bool isFile() override;
    bool isFolder() override;
    bool hasSubFolders() override { return isFolder(); }
    bool isFileSystemAncestor() override { return isFolder(); }
    int64_t getSize() override;
    int64_t getLastAccessTime() override;
    int64_t getLastWriteTime() override;
    int64_t getCreationTime() override;
    // The folder's URI resolved with the escaped entry name, and "/" after a folder's name.
    P<IURI> getURI() override;
    String getName() override;
    // As for CFileSystemFileObject, on the current entry.
    void setCreatedTimeMicros(int64_t micros) override;
    int32_t getAttributes() override;
    void setAttributes(int32_t flags) override;
    P<IURI> getIconURI(bool open) override;
    // Always empty: a listing does not ask for types.
    String getTypeName() override { return String(u""); }
    // A new cursor over the current entry; CError "The file object is not a folder." for a file.
    P<IFileObjectCursor> createFolderCursor();

private:
    void requireEntry() const;

    CURI folderURI;
    std::string pattern;
    DIR* folder = nullptr;
    bool onEntry = false;
    std::string entryName;
    std::string entryPath;
    bool entryFolder = false;
    int64_t entrySize = 0;
    int64_t entryAccess = -1;
    int64_t entryWrite = -1;
    int64_t entryCreation = -1;
};

}  // namespace zimra::posix
