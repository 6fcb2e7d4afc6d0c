// The system service's known folders, languages, account name and files and folders with unique names.
#include "zimra/posix/CSystem.h"

#include "zimra/CMethodNotImplementedError.h"

namespace zimra::posix {

String CSystem::getUserLanguage() {
    throw CMethodNotImplementedError(String("getUserLanguage"), this);
}

String CSystem::getSystemLanguage() {
    throw CMethodNotImplementedError(String("getSystemLanguage"), this);
}

P<CURI> CSystem::getLocalAppDataFolder() {
    throw CMethodNotImplementedError(String("getLocalAppDataFolder"), this);
}

P<CURI> CSystem::getDesktopFolder() {
    throw CMethodNotImplementedError(String("getDesktopFolder"), this);
}

P<CURI> CSystem::getCurrentFolder() {
    throw CMethodNotImplementedError(String("getCurrentFolder"), this);
}

String CSystem::getUserName() {
    throw CMethodNotImplementedError(String("getUserName"), this);
}

P<CURI> CSystem::getKnownFolder(int32_t /*kind*/) {
    throw CMethodNotImplementedError(String("getKnownFolder"), this);
}

P<CURI> CSystem::getKnownFolderItem(int32_t /*kind*/) {
    throw CMethodNotImplementedError(String("getKnownFolderItem"), this);
}

P<CURI> CSystem::getWindowsFolder() {
    throw CMethodNotImplementedError(String("getWindowsFolder"), this);
}

P<CURI> CSystem::getTempFolder() {
    throw CMethodNotImplementedError(String("getTempFolder"), this);
}

P<CURI> CSystem::createTempFile(const String& /*prefix*/, const String& /*suffix*/) {
    throw CMethodNotImplementedError(String("createTempFile"), this);
}

void CSystem::deleteTempFiles() {
    throw CMethodNotImplementedError(String("deleteTempFiles"), this);
}

P<CURI> CSystem::createUniqueFile(const CURI& /*folder*/, const String& /*prefix*/, const String& /*suffix*/) {
    throw CMethodNotImplementedError(String("createUniqueFile"), this);
}

P<CURI> CSystem::createTempFolder(const String& /*prefix*/, const String& /*suffix*/) {
    throw CMethodNotImplementedError(String("createTempFolder"), this);
}

P<CURI> CSystem::createUniqueFolder(const CURI& /*folder*/, const String& /*prefix*/, const String& /*suffix*/) {
    throw CMethodNotImplementedError(String("createUniqueFolder"), this);
}

}  // namespace zimra::posix
