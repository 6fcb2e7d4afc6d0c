// The path manager: module and kind tables, the temporary folder and its cleaning, the stored folders.
#include "klndsk/CPathManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <set>

#include "klndsk/CTempFileContainer.h"
#include "klndsk/CXMLReport.h"
#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/Localize.h"
#include "zimra/posix/CFileOperations.h"
#include "zimra/posix/CKnownFolders.h"

namespace klndsk {

namespace path_manager {

const char16_t* const kStoredOptions[] = {u"MyMusicFolderPath", u"MyMoviesFolderPath", u"MyPicturesFolderPath",
                                          u"MyDocumentsFolderPath"};
const char* const kStoredUserFolders[] = {"MUSIC", "VIDEOS", "PICTURES", "DOCUMENTS"};

std::u16string withSlash(std::u16string folder) {
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    return folder;
}

bool isFolder(const std::u16string& path) {
    struct stat info {};
    return !path.empty() && ::stat(WideToUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void makeFolder(const std::u16string& path) {
    if (!path.empty())
        zimra::posix::CFileOperations::createFolderPath(WideToUtf8(path));
}

// Seconds since the entry came into being: birth time where the file system keeps it, else modification.
bool ageOf(const std::string& path, int64_t& seconds) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0)
        return false;
    const int64_t born = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    seconds = static_cast<int64_t>(std::time(nullptr)) - born;
    return true;
}

std::u16string general(const std::u16string& name) {
    IKlnDskApp* app = getApp();
    return app ? app->getProfileString(u"General", name, u"") : std::u16string();
}

void writeGeneral(const std::u16string& name, const std::u16string& value) {
    if (IKlnDskApp* app = getApp())
        app->writeProfileString(u"General", name, value);
}

}  // namespace path_manager

CPathManager::CPathManager() = default;

CPathManager::~CPathManager() { CleanTempFolder(); }

std::u16string CPathManager::programFolder() {
    IKlnDskApp* app = getApp();
    std::u16string folder = app ? app->getProgramFolder() : std::u16string();
    if (folder.empty()) {
        char exe[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (length > 0) {
            std::string path(exe, static_cast<size_t>(length));
            folder = Utf8ToWide(path.substr(0, path.rfind('/') + 1));
        }
    }
    return path_manager::withSlash(folder);
}

std::u16string CPathManager::dataFolder() {
    const std::u16string folder =
        Utf8ToWide(zimra::posix::CKnownFolders::baseFolder("XDG_DATA_HOME", ".local/share")) + u"kilnworks27/";
    path_manager::makeFolder(folder);
    return folder;
}

std::u16string CPathManager::logFolder() {
    IKlnDskApp* app = getApp();
    const std::u16string reported = app ? app->getInetLogFolder() : std::u16string();
    return reported.empty() ? dataFolder() + u"log/" : path_manager::withSlash(reported);
}

std::u16string CPathManager::userTempFolder() {
    return Utf8ToWide(zimra::posix::CKnownFolders::tempFolder());
}

std::u16string CPathManager::moduleFolder(int32_t module) {
    switch (module) {
        case 0:
        case 7:
        case 8:
        case 9:
        case 10:
            return u"default/";
        case 1:
            return u"covereditor/";
        case 2:
        case 3:
            return u"zerizoravidavud/";
        case 4:
            return u"movieeditor/";
        case 5:
            return u"movieplayer/";
        case 6:
            return u"graphics/";
        case 11:
            return u"autoruneditor/";
        case 12:
            return u"wxPreview/";
        case 13:
            return u"authoringeditor/";
        case 15:
            return u"isobrowser/";
        case 16:
            return u"backupsyncer/";
        case 17:
            return u"crvsecexplorer/";
        case 18:
            return u"coverart/";
        case 20:
        case 23:
            return u"carwizard/";
        case 21:
            return u"rescueexplorer/";
        case 22:
            return u"coversearcher/";
        default:
            return u"";
    }
}

void CPathManager::reportMissing(const std::u16string& folder, int32_t module, int32_t kind) {
    const std::u16string numbers = Utf8ToWide(std::to_string(module) + ":" + std::to_string(kind));
    IKlnDskApp* app = getApp();
    if (app) {
        if (CXMLReport* report = app->getSessionReport())
            report->AddError(u"Path is missing: " + numbers);
    }
    std::u16string message = CStringFromString(
        zimra::localize(zimra::String("CKlnDskApp.WrongInstallationMissingPath"),
                        zimra::String("The program was not installed correctly.\nA path is missing:\n %PATH%")));
    const size_t at = message.find(u"%PATH%");
    if (at != std::u16string::npos)
        message.replace(at, 6, folder);
    message += u"\n" + numbers;
    if (app)
        app->showMessage(app->getControlledFolderAccessNotice() + message, 16);
}

std::u16string CPathManager::GetPath(int32_t module, int32_t kind) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    IKlnDskApp* app = getApp();
    const std::u16string program = programFolder();

    // Step 1: the current skin's folders, returned unchecked.
    if (module == 0) {
        const bool ready = app && app->isSkinManagerReady();
        const std::u16string skin = app ? path_manager::withSlash(app->getSkinFolder()) : std::u16string();
        const std::u16string fallback = program + u"skins/default/default/images/";
        const std::u16string images = ready ? path_manager::withSlash(app->getSkinImageFolder()) : fallback;
        switch (kind) {
            case 4: return skin;
            case 5: return images;
            case 28: return skin + u"animations/";
            case 29: return images + u"animations/";
            case 41: return program;
            case 42: return skin + u"vmenu/";
            case 43: return images + u"vmenu/";
            case 44: return skin + u"hmenu/";
            case 45: return images + u"hmenu/";
            default: break;
        }
    }
    if (module == 19 && kind == 35)
        return Utf8ToWide(zimra::posix::CKnownFolders::userFolder("MUSIC"));

    // Step 2: the folder of the kind, made on demand where the kind says so.
    const std::u16string sub = moduleFolder(module);
    const bool ready = app && app->isSkinManagerReady();
    const std::u16string skinBase =
        ready ? path_manager::withSlash(app->getSkinBaseFolder()) : program + u"skins/default/default/";
    std::u16string folder;
    bool create = false;
    bool check = true;
    switch (kind) {
        case 0: folder = program + u"animations/" + sub; break;
        case 1: folder = program + u"data/" + sub; break;
        case 2: folder = program + u"filter/" + sub; break;
        case 3: folder = program + u"lang/"; break;
        case 4: folder = program + u"skins/" + sub; break;
        case 5: case 28: case 29: case 35: case 41: case 42: case 43: case 44: case 45: folder = program; break;
        case 6: folder = tempFolder.empty() ? userTempFolder() : tempFolder; create = true; break;
        case 7: folder = program + u"themes/" + sub; break;
        case 8: case 11: case 12: case 46: folder = logFolder(); create = true; break;
        case 9: folder = dataFolder() + u"templates/" + sub; create = true; break;
        case 10: folder = dataFolder() + u"userdata/" + sub; create = true; break;
        case 13: folder = program + u"template/" + sub; break;
        case 14: folder = program + u"layouts/" + sub; break;
        case 15: folder = program + u"res/"; break;
        case 16: folder = dataFolder() + u"filecache/" + sub; create = true; break;
        case 17: folder = program + u"filter/"; break;
        case 18: folder = dataFolder() + u"userskins/"; create = true; break;
        case 19: folder = program + u"skins/" + sub + u"default/userskintemplate/"; break;
        case 20: {
            const std::u16string base = ready ? path_manager::withSlash(app->getSkinBaseFolder()) : std::u16string();
            if (base.empty()) {
                folder = program + u"skins/" + sub;
                path_manager::makeFolder(folder);
            } else {
                folder = base + sub;
            }
            return folder;
        }
        case 21: folder = (tempFolder.empty() ? userTempFolder() : tempFolder) + sub; create = true; break;
        case 22: folder = program + u"multimedia/"; break;
        case 23: folder = program + u"skins/common/flags/"; break;
        case 24: case 25: case 26: case 27: folder = GetStoredFolder(kind) + sub; create = true; break;
        case 30: folder = program + u"res/" + sub; break;
        case 31: {
            const std::u16string trimmed = sub.empty() ? sub : sub.substr(0, sub.size() - 1);
            folder = program + u"themes/" + trimmed + u"_musiceffect/";
            break;
        }
        case 32: folder = dataFolder() + u"movieeditor_recoding/"; create = true; break;
        case 33: folder = (tempFolder.empty() ? userTempFolder() : tempFolder) + u"autosave/"; create = true; break;
        case 34: folder = dataFolder() + u"themes/" + sub; create = true; break;
        case 36: folder = skinBase + u"baseskin/"; check = false; break;
        case 37: folder = program + u"skins/default/default/baseskin/"; break;
        case 38: return skinBase + u"cvnet/";
        case 39: return program + u"skins/default/default/cvnet/";
        case 40: folder = dataFolder() + u"recent_projects/"; create = true; break;
        default: folder = program; break;
    }
    if (create)
        path_manager::makeFolder(folder);
    // Step 3: a folder that should be there and is not is a broken installation.
    if (check && !path_manager::isFolder(folder))
        reportMissing(folder, module, kind);

    // Step 4: file names.
    switch (kind) {
        case 46: return folder + u"extended-log_0001.txt";
        case 22: return folder + u"shutdown.mp3";
        case 19: return folder + u"userskin.info";
        case 11:
        case 12: {
            std::u16string name;
            switch (module) {
                case 3: name = u"zerizoravidavud.log"; break;
                case 4: name = u"movieeditor.log"; break;
                case 8: name = u"corvane-vexa-log.txt"; break;
                case 9: name = u"crvburnmvd.xml"; break;
                case 10: name = u"report.xml"; break;
                default: break;
            }
            return folder + name + (kind == 12 ? u".old" : u"");
        }
        default: return folder;
    }
}

std::u16string CPathManager::GetCachingFolder() { return path_manager::general(u"CachingFolderPath"); }

std::u16string CPathManager::GetTempFolderPath() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return tempFolder;
}

void CPathManager::SetCachingFolder(const std::u16string& requested) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    const std::u16string folder = path_manager::withSlash(requested);
    if (folder.empty())
        return;
    const std::u16string next = folder + u"kwTempPath/";
    if (next == tempFolder)
        return;
    path_manager::makeFolder(next);
    if (!path_manager::isFolder(next))
        return;
    if (!tempFolder.empty()) {
        CleanTempFolder();
        // Only an emptied folder goes; what other instances or younger files still hold stays.
        ::rmdir(WideToUtf8(tempFolder).c_str());
    }
    path_manager::writeGeneral(u"CachingFolderPath", folder);
    tempFolder = next;
}

std::u16string CPathManager::CheckTempFolder() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (path_manager::isFolder(tempFolder))
        return u"";
    const std::u16string caching = path_manager::withSlash(GetCachingFolder());
    if (path_manager::isFolder(caching)) {
        path_manager::makeFolder(caching + u"kwTempPath/");
        if (path_manager::isFolder(caching + u"kwTempPath/"))
            return u"";
    }
    return userTempFolder();
}

std::u16string CPathManager::GetStoredFolder(int32_t number) {
    if (number < 24 || number > 27)
        return u"";
    return path_manager::general(path_manager::kStoredOptions[number - 24]);
}

void CPathManager::SetStoredFolder(int32_t number, const std::u16string& folder) {
    if (number < 24 || number > 27)
        return;
    const std::u16string value = path_manager::withSlash(folder);
    // Paths here tell case apart, so only an equal text counts as the same folder.
    if (value != GetStoredFolder(number))
        path_manager::writeGeneral(path_manager::kStoredOptions[number - 24], value);
}

void CPathManager::Init() {
    std::u16string caching = GetCachingFolder();
    if (caching.empty() || !path_manager::isFolder(caching))
        caching = userTempFolder();
    SetCachingFolder(caching);
    IKlnDskApp* app = getApp();
    const std::u16string name = app ? RemoveInvalidFileNameChars(app->getAppName()) : std::u16string(u"Kiln Works 27");
    for (int32_t number = 24; number <= 27; ++number) {
        std::u16string stored = GetStoredFolder(number);
        if (stored.empty() || !path_manager::isFolder(stored))
            stored = Utf8ToWide(zimra::posix::CKnownFolders::userFolder(path_manager::kStoredUserFolders[number - 24])) +
                     name + u"/";
        SetStoredFolder(number, stored);
    }
}

void CPathManager::CleanTempFolder() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (tempFolder.empty())
        return;
    const std::string folder = WideToUtf8(tempFolder);
    std::set<std::string> inUse;
    try {
        IKlnDskApp* app = getApp();
        inUse = CTempFileContainer::PathsOfRunningInstances(app ? app->getRegistryKey()
                                                                : std::u16string(u"Software\\Corvane\\Corvane Kiln Works 27"));
    } catch (const std::exception&) {
        // Without the lists nothing may go: another instance may be using any entry.
        return;
    }
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    std::set<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "authoringeditor")
            names.insert(name);
    }
    ::closedir(entries);
    for (const std::string& name : names) {
        const std::string path = folder + name;
        if (inUse.count(path) || inUse.count(path + "/"))
            continue;
        int64_t age = 0;
        if (!path_manager::ageOf(path, age) || age < ageLimit)
            continue;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        // Failures are left for a later cleaning: the entry may be in use.
        if (S_ISDIR(info.st_mode))
            zimra::posix::CFileOperations::deleteTree(path);
        else
            zimra::posix::CFileOperations::deleteFile(path);
    }
}

std::string CPathManager::GetEngineLogPath() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (engineLogPath.empty())
        engineLogPath = WideToUtf8(GetPath(8, 11));
    return engineLogPath;
}

int32_t CPathManager::GetTempFolder(int32_t bufferSize, char16_t* buffer) {
    const std::u16string folder = GetPath(0, 6);
    const auto length = static_cast<int32_t>(folder.size());
    if (!buffer || bufferSize <= length)
        return length + 1;
    folder.copy(buffer, folder.size());
    buffer[length] = 0;
    return length;
}

uint32_t CPathManager::GetTempFileName(const std::u16string& prefix, uint32_t unique, std::u16string& result) {
    const std::u16string folder = GetPath(0, 6);
    const std::u16string start = prefix.substr(0, 3);
    const auto nameOf = [&](uint32_t number) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
        return folder + start + Utf8ToWide(digits) + u".TMP";
    };
    if (unique != 0) {
        result = nameOf(unique);
        return unique & 0xFFFF;
    }
    uint32_t number = zimra::posix::CFileOperations::nextRandom() & 0xFFFF;
    for (int attempt = 0; attempt < 0x10000; ++attempt, number = (number + 1) & 0xFFFF) {
        if (number == 0)
            continue;
        const std::u16string candidate = nameOf(number);
        const int fd = ::open(WideToUtf8(candidate).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            result = candidate;
            return number;
        }
        if (errno != EEXIST)
            break;
    }
    result.clear();
    return 0;
}

}  // namespace klndsk
