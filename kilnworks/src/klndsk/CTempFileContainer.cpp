// The temporary-file container: handlers in memory, one registry list per instance, the clean-up of the
// lists of finished instances.
#include "klndsk/CTempFileContainer.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "klndsk/CXMLReport.h"
#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CScopedLock.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IConstEnum.h"
#include "zimra/IMutexFactory.h"
#include "zimra/IValueStoreManager.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CFileOperations.h"
#include "zimra/posix/CGlobalMutexImpl.h"

namespace klndsk {

namespace temp_files {

constexpr const char* kFilePrefix = "KWX_TEMP_";
constexpr const char* kFolderPrefix = "KWX_TEMPFOLDER_";
constexpr const char* kListLock = "kilnworks27-tempFiles";
constexpr const char* kInstanceLockPrefix = "kilnworks27-instance-";
constexpr int kMaxNameTries = 10000;

std::string utf8(const zimra::String& text) { return WideToUtf8(CStringFromString(text)); }
zimra::String text(const std::string& utf8Text) { return zimra::fromUTF8(std::string_view(utf8Text)); }

zimra::P<zimra::IMutex> globalMutex(const std::string& name) {
    return zimra::get<zimra::IMutexFactory>()->createGlobalMutex(name);
}

// The list key "HKEY_CURRENT_USER/<application key>/tempFiles" as a registry URI.
zimra::P<zimra::IValueStore> openLists(const std::u16string& registryKey, int32_t mode) {
    std::string path = "HKEY_CURRENT_USER/" + WideToUtf8(registryKey) + "/tempFiles";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const zimra::P<zimra::IURI> uri = zimra::create<zimra::CURI>(
        zimra::String("registry"), text(path), zimra::String(nullptr), zimra::String(nullptr),
        zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr));
    return zimra::get<zimra::IValueStoreManager>()->createValueStore(*uri, mode);
}

std::vector<std::string> namesOf(const zimra::P<zimra::IConstEnum>& names) {
    std::vector<std::string> out;
    if (!names)
        return out;
    while (names->hasMoreElements()) {
        const zimra::PC<zimra::IBase> next = names->nextConst();
        out.push_back(utf8(zimra::String(dynamic_cast<const zimra::IString*>(next.get()))));
    }
    return out;
}

bool hasPrefix(const std::string& name) {
    return name.rfind(kFilePrefix, 0) == 0 || name.rfind(kFolderPrefix, 0) == 0;
}

bool isRunning(const std::string& instance) {
    try {
        zimra::P<zimra::IMutex> lock = globalMutex(kInstanceLockPrefix + instance);
        if (lock->tryLock(0)) {
            lock->unlock();
            return false;
        }
        return true;
    } catch (const std::exception&) {
        // When the lock cannot even be looked at, the owner is taken as running: nothing of it is deleted.
        return true;
    }
}

// The canonical form of a path whose last component may be a link or missing: the folder resolved, the
// name kept. Empty when the folder cannot be resolved.
std::string canonicalLocation(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    const std::string folder = slash == 0 ? "/" : trimmed.substr(0, slash);
    const std::string name = trimmed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::string();
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved))
        return std::string();
    std::string out = resolved;
    if (out != "/")
        out += '/';
    return out + name;
}

bool isInside(const std::string& path, const std::string& folder) {
    char resolved[PATH_MAX];
    if (folder.empty() || !::realpath(folder.c_str(), resolved))
        return false;
    std::string base = resolved;
    if (base != "/")
        base += '/';
    const std::string location = canonicalLocation(path);
    return !location.empty() && location.size() > base.size() && location.compare(0, base.size(), base) == 0;
}

// Seconds since the item came into being: birth time where the file system keeps it, else modification.
bool ageOf(const std::string& path, int64_t& seconds) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0)
        return false;
    const int64_t born = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    seconds = static_cast<int64_t>(std::time(nullptr)) - born;
    return true;
}

void report(const zimra::CException& error) {
    if (IKlnDskApp* app = getApp())
        if (CXMLReport* session = app->getSessionReport())
            session->AddException(error);
}

void reportLine(const std::string& line) {
    if (IKlnDskApp* app = getApp())
        if (CXMLReport* session = app->getSessionReport())
            session->AddLog(line);
}

}  // namespace temp_files

CTempFileContainer::CTempFileHandler::~CTempFileHandler() {
    const std::string local = WideToUtf8(path);
    struct stat info {};
    if (!local.empty() && ::lstat(local.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        ::unlink(local.c_str());
}

CTempFileContainer::CTempFileContainer(const std::u16string& registryKey) : registryKey(registryKey) {
    char id[40];
    std::snprintf(id, sizeof id, "%d-%08X", static_cast<int>(::getpid()), zimra::posix::CFileOperations::nextRandom());
    instanceId = id;
    try {
        instanceLock = temp_files::globalMutex(temp_files::kInstanceLockPrefix + instanceId);
        instanceLock->lock();
    } catch (const std::exception&) {
        // Without its lock the instance looks finished to others; its files still carry their age.
        instanceLock = nullptr;
    }
}

CTempFileContainer::CTempFileContainer()
    : CTempFileContainer(getApp() ? getApp()->getRegistryKey() : std::u16string(u"Software\\Corvane\\Corvane Kiln Works 27")) {}

CTempFileContainer::~CTempFileContainer() {
    files.clear();
    folders.clear();
    // This instance's file entries whose files are gone leave the list now; folder entries stay for a
    // later clean-up.
    try {
        zimra::P<zimra::IMutex> listLock = temp_files::globalMutex(temp_files::kListLock);
        zimra::CScopedLock guard(listLock);
        zimra::P<zimra::IValueStore> lists = temp_files::openLists(registryKey, zimra::IValueStore::kRead | zimra::IValueStore::kWrite);
        zimra::P<zimra::IValueStore> own = lists ? lists->getSubStore(temp_files::text(instanceId), zimra::IValueStore::kRead | zimra::IValueStore::kWrite) : nullptr;
        if (own) {
            for (const std::string& name : temp_files::namesOf(own->getValueNames())) {
                if (name.rfind(temp_files::kFilePrefix, 0) != 0)
                    continue;
                const std::string path = temp_files::utf8(own->getString(temp_files::text(name), zimra::String("")));
                struct stat info {};
                if (path.empty() || ::lstat(path.c_str(), &info) != 0)
                    own->removeValue(temp_files::text(name));
            }
            if (temp_files::namesOf(own->getValueNames()).empty())
                lists->removeSubStore(temp_files::text(instanceId));
        }
    } catch (const std::exception&) {
        // The next clean-up finds what is left.
    }
    if (instanceLock) {
        instanceLock->unlock();
        ::unlink(zimra::posix::CGlobalMutexImpl::lockFilePath(temp_files::kInstanceLockPrefix + instanceId).c_str());
    }
}

void CTempFileContainer::SetTempFolder(const std::u16string& folder) {
    tempFolder = folder;
    if (!tempFolder.empty() && tempFolder.back() != u'/')
        tempFolder += u'/';
}

void CTempFileContainer::writeEntry(const std::u16string& path, bool folder) {
    try {
        zimra::P<zimra::IMutex> listLock = temp_files::globalMutex(temp_files::kListLock);
        zimra::CScopedLock guard(listLock);
        zimra::P<zimra::IValueStore> lists = temp_files::openLists(registryKey, zimra::IValueStore::kRead | zimra::IValueStore::kWrite);
        zimra::P<zimra::IValueStore> own = lists->getSubStore(temp_files::text(instanceId), zimra::IValueStore::kRead | zimra::IValueStore::kWrite);
        const char* prefix = folder ? temp_files::kFolderPrefix : temp_files::kFilePrefix;
        for (int attempt = 0; attempt < temp_files::kMaxNameTries; ++attempt) {
            char name[48];
            std::snprintf(name, sizeof name, "%s%08X", prefix, zimra::posix::CFileOperations::nextRandom());
            if (own->hasValue(temp_files::text(name)))
                continue;
            own->setString(temp_files::text(name), StringFromCString(path));
            return;
        }
    } catch (const std::exception&) {
        // A temporary file stays usable when its entry could not be written.
    }
}

std::u16string CTempFileContainer::GetTempFileFor(const std::u16string& key) {
    const auto found = files.find(key);
    if (found != files.end())
        return found->second->getPath();
    // Numbers another instance uses, or whose file is there, are passed over: the folder is shared.
    std::set<std::string> taken;
    try {
        taken = PathsOfRunningInstances(registryKey);
    } catch (const std::exception&) {
    }
    std::u16string path;
    for (;;) {
        path = tempFolder + Utf8ToWide(std::to_string(counter)) + u".klttmp";
        ++counter;
        struct stat info {};
        const std::string local = WideToUtf8(path);
        if (!taken.count(local) && ::lstat(local.c_str(), &info) != 0)
            break;
    }
    files[key] = zimra::create<CTempFileHandler>(path);
    writeEntry(path, false);
    return path;
}

zimra::String CTempFileContainer::CreateUniquePath(const std::u16string& prefix, const std::u16string& suffix) {
    std::u16string folder;
    if (IKlnDskApp* app = getApp())
        folder = app->getPath(0, 6);
    if (folder.empty())
        folder = tempFolder;
    if (folder.empty())
        return zimra::String(nullptr);
    std::string made;
    const auto outcome = zimra::posix::CFileOperations::createUniqueFile(WideToUtf8(folder), WideToUtf8(prefix),
                                                                         WideToUtf8(suffix), made);
    if (!outcome.ok())
        return zimra::String(nullptr);
    const std::u16string path = Utf8ToWide(made);
    if (!files.count(path)) {
        files[path] = zimra::create<CTempFileHandler>(path);
        writeEntry(path, false);
    }
    return StringFromCString(path);
}

bool CTempFileContainer::Register(const std::u16string& path) {
    if (files.count(path))
        return false;
    files[path] = zimra::create<CTempFileHandler>(path);
    writeEntry(path, false);
    return true;
}

bool CTempFileContainer::RegisterFolder(const std::u16string& path) {
    if (folders.count(path))
        return false;
    folders[path] = zimra::create<CTempFileHandler>(path);
    writeEntry(path, true);
    return true;
}

std::u16string CTempFileContainer::GetRegistered(const std::u16string& key) const {
    const auto found = files.find(key);
    return found == files.end() ? std::u16string() : found->second->getPath();
}

bool CTempFileContainer::IsRegistered(const std::u16string& key) const { return files.count(key) != 0; }

void CTempFileContainer::Unregister(const std::u16string& key) { files.erase(key); }

std::set<std::string> CTempFileContainer::PathsOfRunningInstances(const std::u16string& registryKey) {
    std::set<std::string> paths;
    zimra::P<zimra::IMutex> listLock = temp_files::globalMutex(temp_files::kListLock);
    zimra::CScopedLock guard(listLock);
    zimra::P<zimra::IValueStore> lists = temp_files::openLists(registryKey, zimra::IValueStore::kRead);
    if (!lists)
        return paths;
    for (const std::string& instance : temp_files::namesOf(lists->getSubStoreNames())) {
        if (!temp_files::isRunning(instance))
            continue;
        zimra::P<zimra::IValueStore> list = lists->getSubStore(temp_files::text(instance), zimra::IValueStore::kRead);
        if (!list)
            continue;
        for (const std::string& name : temp_files::namesOf(list->getValueNames()))
            if (temp_files::hasPrefix(name))
                paths.insert(temp_files::utf8(list->getString(temp_files::text(name), zimra::String(""))));
    }
    return paths;
}

void CTempFileContainer::cleanList(zimra::IValueStore& list) {
    const std::string folder = WideToUtf8(tempFolder);
    for (const std::string& name : temp_files::namesOf(list.getValueNames())) {
        if (!temp_files::hasPrefix(name))
            continue;
        try {
            const std::string path = temp_files::utf8(list.getString(temp_files::text(name), zimra::String("")));
            if (path.empty()) {
                list.removeValue(temp_files::text(name));
                continue;
            }
            if (!temp_files::isInside(path, folder)) {
                // Not the program's to delete: the record is dropped, the item stays.
                temp_files::reportLine("Temporary entry outside the temporary folder left alone: " + path);
                list.removeValue(temp_files::text(name));
                continue;
            }
            int64_t age = 0;
            if (!temp_files::ageOf(path, age)) {
                if (errno == ENOENT)
                    list.removeValue(temp_files::text(name));
                continue;
            }
            if (age < ageLimit)
                continue;
            struct stat info {};
            const bool isFolder = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            const auto outcome = isFolder ? zimra::posix::CFileOperations::deleteTree(path)
                                          : zimra::posix::CFileOperations::deleteFile(path);
            if (outcome.ok() || outcome.error == ENOENT)
                list.removeValue(temp_files::text(name));
        } catch (const zimra::CException& error) {
            temp_files::report(error);
        } catch (const std::exception&) {
            // The value stays for the next time.
        }
    }
}

void CTempFileContainer::CleanUp() {
    if (tempFolder.empty())
        return;
    try {
        zimra::P<zimra::IMutex> listLock = temp_files::globalMutex(temp_files::kListLock);
        zimra::CScopedLock guard(listLock);
        zimra::P<zimra::IValueStore> lists = temp_files::openLists(registryKey, zimra::IValueStore::kRead | zimra::IValueStore::kWrite);
        cleanList(*lists);
        for (const std::string& instance : temp_files::namesOf(lists->getSubStoreNames())) {
            if (instance == instanceId || temp_files::isRunning(instance))
                continue;
            zimra::P<zimra::IValueStore> list = lists->getSubStore(temp_files::text(instance), zimra::IValueStore::kRead | zimra::IValueStore::kWrite);
            if (!list)
                continue;
            cleanList(*list);
            if (temp_files::namesOf(list->getValueNames()).empty() && temp_files::namesOf(list->getSubStoreNames()).empty()) {
                list = nullptr;
                lists->removeSubStore(temp_files::text(instance));
                ::unlink(zimra::posix::CGlobalMutexImpl::lockFilePath(temp_files::kInstanceLockPrefix + instance).c_str());
            }
        }
    } catch (const zimra::CException& error) {
        temp_files::report(error);
    } catch (const std::exception&) {
        // The clean-up ends here; the lists stay for the next one.
    }
}

}  // namespace klndsk
