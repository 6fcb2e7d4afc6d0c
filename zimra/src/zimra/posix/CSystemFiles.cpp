// The system service's file and folder operations, shell opening and its path conversions.
#include "zimra/posix/CSystem.h"

#include "zimra/CMethodNotImplementedError.h"

namespace zimra::posix {

void CSystem::shellOpen(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("shellOpen"), this);
}

P<CURI> CSystem::getAssociatedExecutable(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("getAssociatedExecutable"), this);
}

bool CSystem::exists(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("exists"), this);
}

bool CSystem::folderExists(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("folderExists"), this);
}

uint64_t CSystem::getFileSize(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("getFileSize"), this);
}

P<IFileInformation> CSystem::getFileInformation(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("getFileInformation"), this);
}

bool CSystem::isRemovable(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("isRemovable"), this);
}

bool CSystem::waitForFileAccess(const CURI& /*uri*/, int32_t /*timeout*/, int32_t /*retryInterval*/, bool /*mustExist*/) {
    throw CMethodNotImplementedError(String("waitForFileAccess"), this);
}

void CSystem::moveFile(const CURI& /*source*/, const CURI& /*target*/, bool /*overwrite*/, ICopyFileProgessListener* /*listener*/) {
    throw CMethodNotImplementedError(String("moveFile"), this);
}

void CSystem::moveFile(const CURI& /*source*/, const CURI& /*target*/, bool /*overwrite*/) {
    throw CMethodNotImplementedError(String("moveFile"), this);
}

void CSystem::moveFolder(const CURI& /*source*/, const CURI& /*target*/, bool /*overwrite*/) {
    throw CMethodNotImplementedError(String("moveFolder"), this);
}

void CSystem::copyFile(const CURI& /*source*/, const CURI& /*target*/, bool /*overwrite*/, ICopyFileProgessListener* /*listener*/) {
    throw CMethodNotImplementedError(String("copyFile"), this);
}

void CSystem::copyFile(const CURI& /*source*/, const CURI& /*target*/, bool /*overwrite*/) {
    throw CMethodNotImplementedError(String("copyFile"), this);
}

P<CURI> CSystem::makeLocalCopy(const CURI& /*source*/, const CURI& /*targetFolder*/, const LocalCopyCallback& /*callback*/) {
    throw CMethodNotImplementedError(String("makeLocalCopy"), this);
}

bool CSystem::deleteFile(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("deleteFile"), this);
}

bool CSystem::recycleFile(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("recycleFile"), this);
}

bool CSystem::deleteFolder(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("deleteFolder"), this);
}

bool CSystem::deleteFolderTree(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("deleteFolderTree"), this);
}

bool CSystem::recycleFolder(const CURI& /*uri*/) {
    throw CMethodNotImplementedError(String("recycleFolder"), this);
}

bool CSystem::createFolder(const CURI& /*uri*/, bool /*failIfExists*/) {
    throw CMethodNotImplementedError(String("createFolder"), this);
}

void CSystem::createFolderPath(const CURI& /*uri*/, bool /*failIfExists*/) {
    throw CMethodNotImplementedError(String("createFolderPath"), this);
}

String CSystem::makeValidFileName(const String& /*name*/, const String& /*replacement*/) {
    throw CMethodNotImplementedError(String("makeValidFileName"), this);
}

String CSystem::makeValidPath(const String& /*path*/, const String& /*replacement*/, bool /*allowDriveColon*/) {
    throw CMethodNotImplementedError(String("makeValidPath"), this);
}

P<CURI> CSystem::mapToTarget(const CURI& /*source*/, const CURI& /*sourceRoot*/, const CURI& /*targetRoot*/) {
    throw CMethodNotImplementedError(String("mapToTarget"), this);
}

String CSystem::uriToPath(const CURI& /*uri*/, bool /*allowNonFile*/) {
    throw CMethodNotImplementedError(String("uriToPath"), this);
}

P<CURI> CSystem::pathToURI(const String& /*path*/) {
    throw CMethodNotImplementedError(String("pathToURI"), this);
}

bool CSystem::isRelativePath(const String& /*path*/) {
    throw CMethodNotImplementedError(String("isRelativePath"), this);
}

}  // namespace zimra::posix
