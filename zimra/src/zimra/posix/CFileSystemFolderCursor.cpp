// The entries of one local folder that match a name pattern, one after another.
#include "zimra/posix/CFileSystemFolderCursor.h"

#include <fnmatch.h>

#include "LocalPaths.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/FileObjectFacts.h"
#include "zimra/IPathes.h"
#include "zimra/posix/Win32Errors.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra::posix {

namespace {

// The folder's URI with the trailing "/" that resolving names against it needs.
CURI folderForm(const IURI& uri) {
    CURI result(uri);
    if (!result.isFolderPath() && result.hasPath())
        result = CURI(result.toString() + String(u"/"));
    return result;
}

}  // namespace

CFileSystemFolderCursor::CFileSystemFolderCursor(const IURI& uri, const String& filter)
    : folderURI(folderForm(uri)), pattern(detail::utf8Of(filter)) {
    if (pattern.empty())
        pattern = "*";
    if (const std::optional<std::string> path = localpaths::pathOf(uri))
        folder = opendir(path->c_str());
}

CFileSystemFolderCursor::~CFileSystemFolderCursor() {
    if (folder)
        closedir(folder);
}

bool CFileSystemFolderCursor::moveNext() {
    onEntry = false;
    while (folder) {
        const dirent* entry = readdir(folder);
        if (!entry) {
            closedir(folder);
            folder = nullptr;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        localpaths::ItemInfo info;
        // An entry removed since the listing was read is no longer there to report.
        if (localpaths::describe(dirfd(folder), name, info) != 0)
            continue;
        entryName = name;
        entryPath = detail::utf8Of(get<IPathes>()->uriToPath(folderURI, false)) + "/" + name;
        entryFolder = info.folder;
        entrySize = info.size;
        entryAccess = info.accessTime;
        entryWrite = info.writeTime;
        entryCreation = info.creationTime;
        onEntry = true;
        return true;
    }
    return false;
}

void CFileSystemFolderCursor::requireEntry() const {
    if (!onEntry)
        throw CError(String(u"The cursor has no current entry."), String(u""));
}

bool CFileSystemFolderCursor::isFile() {
    requireEntry();
    return !entryFolder;
}

bool CFileSystemFolderCursor::isFolder() {
    requireEntry();
    return entryFolder;
}

int64_t CFileSystemFolderCursor::getSize() {
    requireEntry();
    return entrySize;
}

int64_t CFileSystemFolderCursor::getLastAccessTime() {
    requireEntry();
    return entryAccess;
}

int64_t CFileSystemFolderCursor::getLastWriteTime() {
    requireEntry();
    return entryWrite;
}

int64_t CFileSystemFolderCursor::getCreationTime() {
    requireEntry();
    return entryCreation;
}

String CFileSystemFolderCursor::getName() {
    requireEntry();
    return fromUTF8(entryName);
}

P<IURI> CFileSystemFolderCursor::getURI() {
    requireEntry();
    // Every reserved character escaped, so that a name such as "a:b" or "x#1" stays one path segment.
    String reference = escape(fromUTF8(entryName), nullptr);
    if (entryFolder)
        reference = reference + String(u"/");
    return create<CURI>(folderURI, CURI(reference));
}

int32_t CFileSystemFolderCursor::getObjectType() { return isFolder() ? 1 : 0; }

void CFileSystemFolderCursor::setCreatedTimeMicros(int64_t) {
    requireEntry();
    throwErrno(EOPNOTSUPP, String("Error setting the creation time (%ERRORDESC%)."));
}

int32_t CFileSystemFolderCursor::getAttributes() {
    requireEntry();
    return attributesOfPath(entryPath);
}

void CFileSystemFolderCursor::setAttributes(int32_t flags) {
    requireEntry();
    setAttributesOfPath(entryPath, flags, *getURI());
}

P<IURI> CFileSystemFolderCursor::getIconURI(bool open) {
    requireEntry();
    return iconURIOfItem(fromUTF8(entryName), entryFolder, open);
}

P<IFileObjectCursor> CFileSystemFolderCursor::createFolderCursor() {
    requireEntry();
    if (!entryFolder)
        throw CError(String(u"The file object is not a folder."), String(u""));
    return create<CFileSystemFolderCursor>(*getURI(), String(u""));
}

}  // namespace zimra::posix
