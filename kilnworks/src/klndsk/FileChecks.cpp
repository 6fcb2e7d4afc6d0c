// File-system checks and guarded file operations of the application services.
#include "klndsk/FileChecks.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <exception>

#include "klndsk/CXMLReport.h"
#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"
#include "zimra/ISystem.h"

namespace klndsk {

namespace file_checks {

CXMLReport* sessionReport() {
    IKlnDskApp* app = getApp();
    return app ? app->getSessionReport() : nullptr;
}

// Runs the operation; a failure becomes an entry of the session report and the fallback result.
template <class Result, class Operation>
Result guarded(const char* name, Result fallback, Operation operation) {
    try {
        return operation();
    } catch (const zimra::CError& error) {
        if (CXMLReport* report = sessionReport())
            report->AddException(error);
    } catch (const std::exception& error) {
        if (CXMLReport* report = sessionReport())
            report->AddError(std::string(name) + ": " + error.what());
    } catch (...) {
        if (CXMLReport* report = sessionReport())
            report->AddError(std::string(name) + ": unknown failure");
    }
    return fallback;
}

zimra::P<zimra::ISystem> system() { return zimra::get<zimra::ISystem>(); }

}  // namespace file_checks

bool FileOrFolderExists(const std::u16string& path) {
    struct stat info {};
    return ::stat(WideToUtf8(path).c_str(), &info) == 0;
}

bool IsDirectory(const std::u16string& path) {
    struct stat info {};
    return ::stat(WideToUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

uint64_t GetFreeDiskBytes(const std::u16string& path) {
    struct statvfs volume {};
    if (::statvfs(WideToUtf8(path).c_str(), &volume) != 0)
        return 0;
    return static_cast<uint64_t>(volume.f_bavail) * static_cast<uint64_t>(volume.f_frsize);
}

bool EnsureDirectoryExists(const std::u16string& path) {
    if (IsDirectory(path))
        return true;
    file_checks::guarded("EnsureDirectoryExists", false, [&] {
        const zimra::P<zimra::IURI> uri = zimra::get<zimra::IPathes>()->pathToURI(StringFromCString(path));
        return file_checks::system()->createFolder(zimra::CURI(*uri), false);
    });
    return IsDirectory(path);
}

bool FolderExists(const zimra::CURI& uri) {
    return file_checks::guarded("FolderExists", false, [&] { return file_checks::system()->folderExists(uri); });
}

bool EnsureFolderExists(const zimra::CURI& uri) {
    return file_checks::guarded("EnsureFolderExists", false, [&] {
        zimra::P<zimra::ISystem> system = file_checks::system();
        if (system->folderExists(uri))
            return true;
        system->createFolder(uri, false);
        return system->folderExists(uri);
    });
}

void CopyFileIfExists(const zimra::CURI& source, const zimra::CURI& target, bool overwrite) {
    file_checks::guarded("CopyFileIfExists", false, [&] {
        zimra::P<zimra::ISystem> system = file_checks::system();
        if (system->exists(source))
            system->copyFile(source, target, overwrite);
        return true;
    });
}

void DeleteFileIfExists(const zimra::CURI& uri) {
    file_checks::guarded("DeleteFileIfExists", false, [&] {
        zimra::P<zimra::ISystem> system = file_checks::system();
        if (system->exists(uri))
            system->deleteFile(uri);
        return true;
    });
}

bool DeleteFolderIfExists(const zimra::CURI& uri) {
    return file_checks::guarded("DeleteFolderIfExists", false, [&] {
        zimra::P<zimra::ISystem> system = file_checks::system();
        if (!system->folderExists(uri))
            return false;
        return system->deleteFolder(uri);
    });
}

int CheckFolderWritable(const std::u16string& path) {
    struct stat info {};
    if (::stat(WideToUtf8(path).c_str(), &info) != 0)
        return -1;
    if (!S_ISDIR(info.st_mode))
        return -2;
    zimra::P<zimra::IURI> folder;
    try {
        std::u16string withSlash = path;
        if (withSlash.empty() || withSlash.back() != u'/')
            withSlash += u'/';
        folder = zimra::get<zimra::IPathes>()->pathToURI(StringFromCString(withSlash));
    } catch (const std::exception&) {
        folder = nullptr;
    }
    if (!folder)
        return -3;
    try {
        zimra::P<zimra::ISystem> system = file_checks::system();
        const zimra::P<zimra::CURI> probe = system->createUniqueFile(zimra::CURI(*folder), zimra::String(""), zimra::String(""));
        if (!probe || !system->deleteFile(*probe))
            return -4;
    } catch (const std::exception&) {
        return -4;
    }
    return 1;
}

}  // namespace klndsk
