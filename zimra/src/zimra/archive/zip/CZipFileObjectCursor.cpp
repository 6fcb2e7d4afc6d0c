// Walking the children of one folder of a zip package.
#include "zimra/archive/zip/CZipFileObjectCursor.h"

#include "zimra/CError.h"
#include "zimra/CException.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"

namespace zimra::archive::zip {

namespace zip_cursor {

void requireZipUri(const IURI& uri) {
    if (!uri.isScheme(String("zipfile")))
        throw CException(String("CZipFileObjectCursor: wrong URI '") + uri.toString() + String("'"), String(""));
}

}  // namespace zip_cursor

CZipFileObjectCursor::CZipFileObjectCursor(const P<CZipReader>& reader, const IURI& folder) : reader(reader) {
    zip_cursor::requireZipUri(folder);
    collect(folder);
}

CZipFileObjectCursor::CZipFileObjectCursor(const IURI& folder) {
    zip_cursor::requireZipUri(folder);
    reader = create<CZipReader>();
    reader->loadUri(CURI(folder.getFragment()));
    collect(folder);
}

CZipFileObjectCursor::~CZipFileObjectCursor() = default;

void CZipFileObjectCursor::collect(const IURI& folder) {
    const String path = folder.getPath();
    for (const P<CZipFileObject>& entry : reader->getEntries()) {
        const P<IURI> uri = entry->getURI();
        if (uri->hasParent() && uri->getParent()->compareTo(path.get()) == 0)
            children.push_back(entry);
    }
}

bool CZipFileObjectCursor::moveNext() {
    if (index < static_cast<int32_t>(children.size()))
        ++index;
    return index < static_cast<int32_t>(children.size());
}

CZipFileObject& CZipFileObjectCursor::current() const {
    if (index < 0 || index >= static_cast<int32_t>(children.size()))
        throw CError(String(u"The cursor has no current entry."), String(u""));
    return *children[static_cast<size_t>(index)];
}

bool CZipFileObjectCursor::isFile() { return current().isFile(); }
bool CZipFileObjectCursor::isFolder() { return current().isFolder(); }
int64_t CZipFileObjectCursor::getSize() { return current().getSize(); }
int64_t CZipFileObjectCursor::getLastAccessTime() { return current().getLastAccessTime(); }
int64_t CZipFileObjectCursor::getLastWriteTime() { return current().getLastWriteTime(); }
int64_t CZipFileObjectCursor::getCreationTime() { return current().getCreationTime(); }
P<IURI> CZipFileObjectCursor::getURI() { return current().getURI(); }
String CZipFileObjectCursor::getName() { return current().getName(); }

P<IFileObjectCursor> CZipFileObjectCursor::createFolderCursor() {
    CZipFileObject& child = current();
    if (!child.isFolder())
        return nullptr;
    return create<CZipFileObjectCursor>(reader, *child.getURI());
}

}  // namespace zimra::archive::zip
