// The recent-projects list in the registry.
#include "klndsk/CRecentProjectManager.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <ctime>

#include "RegistrySection.h"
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

namespace klndsk {

namespace recent_projects {

constexpr size_t kTrimAbove = 20;
constexpr size_t kKeep = 19;
constexpr size_t kShown = 10;

zimra::P<zimra::IMutex> lock() { return zimra::get<zimra::IMutexFactory>()->createGlobalMutex("kilnworks27-recentProjects"); }

void log(const std::u16string& line) {
    if (IKlnDskApp* app = getApp())
        if (CXMLReport* report = app->getSessionReport())
            report->AddLog(line);
}

// Every entry whose file exists, newest first; the others leave the key.
std::vector<std::pair<std::u16string, uint64_t>> read(zimra::IValueStore& store) {
    std::vector<std::pair<std::u16string, uint64_t>> list;
    zimra::P<zimra::IConstEnum> names = store.getValueNames();
    std::vector<zimra::String> all;
    while (names->hasMoreElements())
        all.push_back(zimra::String(dynamic_cast<const zimra::IString*>(names->nextConst().get())));
    for (const zimra::String& name : all) {
        const std::u16string path = CStringFromString(name);
        struct stat info {};
        if (::stat(WideToUtf8(path).c_str(), &info) != 0) {
            try {
                store.removeValue(name);
            } catch (const zimra::CException&) {
            }
            continue;
        }
        list.emplace_back(path, static_cast<uint64_t>(store.getInt64(name, 0)));
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

}  // namespace recent_projects

CRecentProjectManager::CRecentProjectManager() : key(CommonRegistryKey()) {}

CRecentProjectManager::CRecentProjectManager(const std::u16string& commonKey) : key(commonKey) {}

uint64_t CRecentProjectManager::LocalFileTimeNow() {
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    struct tm local {};
    const time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    // The local calendar time taken as it is, as a file time (no conversion to universal time).
    const int64_t localSeconds = static_cast<int64_t>(now.tv_sec) + local.tm_gmtoff;
    return static_cast<uint64_t>((localSeconds + 11644473600LL) * 10000000LL + now.tv_usec * 10LL);
}

bool CRecentProjectManager::UpdateProject(const std::u16string& path) {
    IKlnDskApp* app = getApp();
    if (app && !app->isRecentProjectsShown())
        return true;
    try {
        zimra::P<zimra::IMutex> guardMutex = recent_projects::lock();
        zimra::CScopedLock guard(guardMutex);
        zimra::P<zimra::IValueStore> store = OpenRegistrySection(key, "Recent Projects");
        if (!store)
            return false;
        recent_projects::log(u"CRecentProjectManager::UpdateProject -> " + path);
        if (path.empty())
            return false;
        store->setInt64(StringFromCString(path), static_cast<int64_t>(LocalFileTimeNow()));
        const auto list = recent_projects::read(*store);
        if (list.size() > recent_projects::kTrimAbove) {
            for (size_t i = recent_projects::kKeep; i < list.size(); ++i)
                if (!list[i].first.empty())
                    store->removeValue(StringFromCString(list[i].first));
        }
        return true;
    } catch (const zimra::CException&) {
        return false;
    }
}

std::vector<std::pair<std::u16string, uint64_t>> CRecentProjectManager::GetProjects() {
    try {
        zimra::P<zimra::IMutex> guardMutex = recent_projects::lock();
        zimra::CScopedLock guard(guardMutex);
        zimra::P<zimra::IValueStore> store = OpenRegistrySection(key, "Recent Projects");
        return store ? recent_projects::read(*store) : std::vector<std::pair<std::u16string, uint64_t>>{};
    } catch (const zimra::CException&) {
        return {};
    }
}

std::vector<std::u16string> CRecentProjectManager::GetDisplayList(bool all) {
    std::vector<std::u16string> shown;
    for (const auto& entry : GetProjects()) {
        if (!all && shown.size() >= recent_projects::kShown)
            break;
        shown.push_back(entry.first);
    }
    return shown;
}

bool CRecentProjectManager::HasProjects() { return !GetProjects().empty(); }

bool CRecentProjectManager::RemoveProject(const std::u16string& path) {
    try {
        zimra::P<zimra::IMutex> guardMutex = recent_projects::lock();
        zimra::CScopedLock guard(guardMutex);
        zimra::P<zimra::IValueStore> store = OpenRegistrySection(key, "Recent Projects");
        recent_projects::log(u"CRecentProjectManager::RemoveProject -> " + path);
        store->removeValue(StringFromCString(path));
        return true;
    } catch (const zimra::CException&) {
        return false;
    }
}

void CRecentProjectManager::ClearAll() {
    for (const auto& entry : GetProjects())
        RemoveProject(entry.first);
}

}  // namespace klndsk
