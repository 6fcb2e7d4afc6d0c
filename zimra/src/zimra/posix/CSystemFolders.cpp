// The system service's known folders, languages, account name and files and folders with unique names.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "zimra/CError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"
#include "zimra/posix/CFileOperations.h"
#include "zimra/posix/CKnownFolders.h"
#include "zimra/posix/CPathes.h"
#include "zimra/posix/CSystem.h"

namespace zimra::posix {

namespace {

P<CURI> folderURI(const std::string& path) {
    if (path.empty())
        return nullptr;
    return CPathes::uriOfPath(path.back() == '/' ? path : path + "/");
}

// The error of a failed system call: the message with "%ERRORDESC%" filled with the system's text for the
// error, followed by the path it failed on when there is one.
[[noreturn]] void raiseSystemError(int error, const char* message, const std::string& path = std::string()) {
    String text = detail::replaceAll(String(message), "%ERRORDESC%",
                                     fromUTF8(CFileOperations::describe(error)));
    if (!path.empty())
        text = text + " ('" + fromUTF8(path) + "')";
    throw CError(text, String(""));
}

std::string documentsFolder() {
    return CKnownFolders::userFolder("DOCUMENTS");
}

// The folder of a kind as this platform knows it; empty for the kinds it has no folder for (the public
// media folders of all users, the network).
std::string folderOfKind(int32_t kind) {
    switch (kind) {
    case 0:
    case 4:
        return documentsFolder();
    case 1:
        return CKnownFolders::userFolder("MUSIC");
    case 2:
        return CKnownFolders::userFolder("VIDEOS");
    case 3:
        return CKnownFolders::userFolder("PICTURES");
    case 5: {
        const std::string config = CKnownFolders::baseFolder("XDG_CONFIG_HOME", ".config");
        return config.empty() ? config : config + "autostart/";
    }
    case 9:
        return CKnownFolders::home();
    case 11:
        return "/";
    default:
        return {};
    }
}

std::string localFolderPath(const CURI& folder) {
    const std::optional<std::string> path = CPathes::localPathOf(folder);
    if (!CPathes::isLocal(folder) || !path || path->empty())
        throw CInvalidArgError(String("folder"), String(""));
    return *path;
}

}  // namespace

String CSystem::getUserLanguage() {
    return fromUTF8(CKnownFolders::userLanguage());
}

String CSystem::getSystemLanguage() {
    return fromUTF8(CKnownFolders::systemLanguage());
}

P<CURI> CSystem::getLocalAppDataFolder() {
    return folderURI(CKnownFolders::baseFolder("XDG_DATA_HOME", ".local/share"));
}

P<CURI> CSystem::getDesktopFolder() {
    return folderURI(CKnownFolders::userFolder("DESKTOP"));
}

P<CURI> CSystem::getCurrentFolder() {
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            raiseSystemError(errno, "%ERRORDESC%");
        buffer.resize(buffer.size() * 2);
    }
    return folderURI(buffer.data());
}

String CSystem::getUserName() {
    errno = 0;
    const std::string name = CKnownFolders::userName();
    if (name.empty())
        raiseSystemError(errno ? errno : ENOENT, "%ERRORDESC%");
    return fromUTF8(name);
}

P<CURI> CSystem::getKnownFolder(int32_t kind) {
    std::string folder = folderOfKind(kind);
    if (folder.empty() && kind != 0 && kind != 4)
        folder = documentsFolder();
    return folderURI(folder);
}

P<CURI> CSystem::getKnownFolderItem(int32_t kind) {
    // There are no shell items here: the items are the folders themselves.
    std::string folder = kind >= 0 && kind <= 9 ? folderOfKind(kind) : std::string();
    if (folder.empty() && kind != 0 && kind != 4)
        folder = documentsFolder();
    return folderURI(folder);
}

P<CURI> CSystem::getWindowsFolder() {
    return folderURI("/");
}

P<CURI> CSystem::getTempFolder() {
    return folderURI(CKnownFolders::tempFolder());
}

P<CURI> CSystem::createTempFile(const String& prefix, const String& suffix) {
    const P<CURI> made = createUniqueFile(*getTempFolder(), prefix, suffix);
    CScopedLock guard(m_lock);
    m_tempFiles.push_back(made);
    return made;
}

void CSystem::deleteTempFiles() {
    CScopedLock guard(m_lock);
    for (const P<CURI>& file : m_tempFiles) {
        if (exists(*file))
            (void)deleteFile(*file);
    }
    m_tempFiles.clear();
}

P<CURI> CSystem::createUniqueFile(const CURI& folder, const String& prefix, const String& suffix) {
    if (!folderExists(folder))
        createFolder(folder, false);
    std::string made;
    const CFileOperations::Outcome outcome = CFileOperations::createUniqueFile(
        localFolderPath(folder), detail::utf8Of(prefix), detail::utf8Of(suffix), made);
    if (!outcome.ok())
        raiseSystemError(outcome.error, "Error creating unique file name. %ERRORDESC%", outcome.path);
    return CPathes::uriOfPath(made);
}

P<CURI> CSystem::createTempFolder(const String& prefix, const String& suffix) {
    return createUniqueFolder(*getTempFolder(), prefix, suffix);
}

P<CURI> CSystem::createUniqueFolder(const CURI& folder, const String& prefix, const String& suffix) {
    std::string made;
    const CFileOperations::Outcome outcome = CFileOperations::createUniqueFolder(
        localFolderPath(folder), detail::utf8Of(prefix), detail::utf8Of(suffix), made);
    if (!outcome.ok())
        raiseSystemError(outcome.error, "Error creating unique folder name. %ERRORDESC%", outcome.path);
    return CPathes::uriOfPath(made);
}

}  // namespace zimra::posix
