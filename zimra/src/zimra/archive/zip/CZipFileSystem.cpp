// The read-only file system of one loaded zip package.
#include "zimra/archive/zip/CZipFileSystem.h"

#include "zimra/CConstArray.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/archive/zip/CZipFileObjectCursor.h"
#include "zimra/archive/zip/CZipStreamFactory.h"

namespace zimra::archive::zip {

CZipFileSystem::CZipFileSystem(const P<CZipReader>& reader) : reader(reader) {}

CZipFileSystem::~CZipFileSystem() = default;

String CZipFileSystem::getMimeType() { return reader->getMimeType(); }

bool CZipFileSystem::supportsURI(const IURI& uri) { return uri.isScheme(String("zipfile")); }

P<IConstArray> CZipFileSystem::getVolumes(const String&) { return create<CConstArray>(); }

P<IConstArray> CZipFileSystem::getRoots() {
    P<CConstArray> roots = create<CConstArray>();
    for (const P<CZipFileObject>& entry : reader->getEntries()) {
        const P<IURI> uri = entry->getURI();
        if (uri->getParent()->compareTo(String("/").get()) == 0)
            roots->add(PC<IBase>(uri.get()));
    }
    return roots;
}

P<IConstArray> CZipFileSystem::getPathChain(const IURI&) { return create<CConstArray>(); }

P<IFileObjectCursor> CZipFileSystem::createFolderCursor(const IURI& uri, const String&) {
    return createShellFolderCursor(uri);
}

P<IFileObjectCursor> CZipFileSystem::createShellFolderCursor(const IURI& uri) {
    if (!getFileObject(uri))
        return nullptr;
    return create<CZipFileObjectCursor>(reader, uri);
}

P<IFileObject> CZipFileSystem::getFileObject(const IURI& uri) {
    const String path = uri.getPath();
    for (const P<CZipFileObject>& entry : reader->getEntries()) {
        if (entry->getPath()->compareTo(path.get()) == 0)
            return P<IFileObject>(entry.get());
    }
    return nullptr;
}

P<IStreamFactory> CZipFileSystem::getStreamFactory(const IURI&) { return create<CZipStreamFactory>(reader); }

P<IFileInformation> CZipFileSystem::getFileInformation(const IURI&) {
    throw CMethodNotImplementedError(String("CZipFileSystem::getFileInformation"), this);
}

bool CZipFileSystem::deleteFile(const IURI&, bool) {
    throw CMethodNotImplementedError(String("CZipFileSystem::deleteFile"), this);
}

bool CZipFileSystem::deleteFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(String("CZipFileSystem::deleteFolder"), this);
}

bool CZipFileSystem::deleteNonEmptyFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(String("CZipFileSystem::deleteNonEmptyFolder"), this);
}

bool CZipFileSystem::createFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(String("CZipFileSystem::createFolder"), this);
}

}  // namespace zimra::archive::zip
