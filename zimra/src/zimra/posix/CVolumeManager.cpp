// The mounted volumes of this machine: the mount table, the volume that holds a path, and free space.
#include "zimra/posix/CVolumeManager.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "LocalPaths.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"
#include "zimra/CFileError.h"

namespace zimra::posix {

namespace {

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

// True when path lies at or below folder, both absolute and without trailing "/".
bool isAtOrBelow(const std::string& path, const std::string& folder) {
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    return path.rfind(folder, 0) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool parseNumber(const std::string& text, uint32_t& value) {
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

// The canonical form of a path that need not exist: its nearest existing ancestor resolved, the rest
// appended as written.
std::string canonical(const std::string& path) {
    std::string head = localpaths::withoutTrailingSlashes(path);
    std::string tail;
    for (;;) {
        char resolved[PATH_MAX];
        if (realpath(head.c_str(), resolved))
            return localpaths::withoutTrailingSlashes(std::string(resolved) + tail);
        const size_t slash = head.rfind('/');
        if (slash == std::string::npos || head == "/")
            return std::string();
        tail = head.substr(slash) + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

}  // namespace

CVolumeManager::CVolumeManager() : mountInfoPath("/proc/self/mountinfo"), sysRoot("/sys"), devRoot("/dev") {}

CVolumeManager::CVolumeManager(std::string mountInfoPath, std::string sysRoot, std::string devRoot)
    : mountInfoPath(std::move(mountInfoPath)), sysRoot(std::move(sysRoot)), devRoot(std::move(devRoot)) {}

std::string CVolumeManager::unescapeMountField(const std::string& field) {
    std::string result;
    result.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // A zero byte or a value beyond a byte is no escape the kernel writes: keep the text.
            if (value > 0 && value < 256) {
                result += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        result += field[i];
    }
    return result;
}

std::vector<CVolumeManager::MountEntry> CVolumeManager::parseMountInfo(const std::string& text) {
    std::vector<MountEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        std::string part;
        while (fields >> part)
            parts.push_back(part);
        // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source, options
        size_t separator = 6;
        while (separator < parts.size() && parts[separator] != "-")
            ++separator;
        if (parts.size() < 6 || separator + 3 > parts.size())
            continue;
        MountEntry entry;
        uint32_t id = 0;
        uint32_t parent = 0;
        const size_t colon = parts[2].find(':');
        if (!parseNumber(parts[0], id) || !parseNumber(parts[1], parent) || colon == std::string::npos ||
            !parseNumber(parts[2].substr(0, colon), entry.major) || !parseNumber(parts[2].substr(colon + 1), entry.minor))
            continue;
        entry.mountId = static_cast<int32_t>(id);
        entry.parentId = static_cast<int32_t>(parent);
        entry.root = unescapeMountField(parts[3]);
        entry.mountPoint = unescapeMountField(parts[4]);
        if (entry.mountPoint.empty() || entry.mountPoint[0] != '/')
            continue;
        entry.options = parts[5];
        entry.fsType = unescapeMountField(parts[separator + 1]);
        entry.source = unescapeMountField(parts[separator + 2]);
        entry.superOptions = separator + 3 < parts.size() ? parts[separator + 3] : std::string();
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool CVolumeManager::isVolume(const MountEntry& entry) {
    static const std::set<std::string> kernelTypes = {
        "proc",      "sysfs",    "devpts",   "devtmpfs", "cgroup",   "cgroup2",     "securityfs", "debugfs",
        "tracefs",   "configfs", "fusectl",  "mqueue",   "hugetlbfs", "pstore",     "bpf",        "autofs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",  "selinuxfs", "ramfs",     "nfsd",       "fuse.gvfsd-fuse",
        "fuse.portal"};
    if (kernelTypes.count(entry.fsType))
        return false;
    if (isAtOrBelow(entry.mountPoint, "/run/media"))
        return true;
    for (const char* hidden : {"/proc", "/sys", "/dev", "/run"}) {
        if (isAtOrBelow(entry.mountPoint, hidden))
            return false;
    }
    return true;
}

std::string CVolumeManager::mountPointOf(const std::vector<MountEntry>& mounts, const std::string& path) {
    std::string best;
    for (const MountEntry& entry : mounts) {
        const std::string point = localpaths::withoutTrailingSlashes(entry.mountPoint);
        if (isAtOrBelow(path, point) && point.size() >= best.size())
            best = point;
    }
    return best;
}

std::vector<CVolumeManager::MountEntry> CVolumeManager::readMounts() const {
    std::ifstream file(mountInfoPath);
    if (!file) {
        const int error = errno;
        localpaths::raise(error,
                          localpaths::message("zimra.CVolumeManager.MountTableUnreadable",
                                              u"Error reading the mount table '%FILE%' (%MSG%).", "%FILE%",
                                              fromUTF8(mountInfoPath), "%MSG%",
                                              localpaths::errorText(error)),
                          nullptr);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parseMountInfo(text.str());
}

std::vector<CVolumeManager::MountEntry> CVolumeManager::enumerateVolumes() const {
    std::vector<MountEntry> mounts = readMounts();
    std::vector<MountEntry> result;
    std::set<std::string> seen;
    // A later mount at the same point hides the earlier one: keep the last of each.
    for (auto entry = mounts.rbegin(); entry != mounts.rend(); ++entry) {
        struct stat info {};
        if (!isVolume(*entry) || seen.count(entry->mountPoint) || stat(entry->mountPoint.c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode))
            continue;
        seen.insert(entry->mountPoint);
        result.insert(result.begin(), *entry);
    }
    return result;
}

std::string CVolumeManager::getMountPoint(const std::string& path) const {
    if (path.empty() || path[0] != '/')
        return std::string();
    const std::string resolved = canonical(path);
    if (resolved.empty())
        return std::string();
    return mountPointOf(readMounts(), resolved);
}

bool CVolumeManager::findMount(const std::string& mountPoint, MountEntry& entry) const {
    const std::vector<MountEntry> mounts = readMounts();
    for (auto candidate = mounts.rbegin(); candidate != mounts.rend(); ++candidate) {
        if (candidate->mountPoint == mountPoint) {
            entry = *candidate;
            return true;
        }
    }
    return false;
}

void CVolumeManager::getDiskFreeSpace(const std::string& path, int64_t* available, int64_t* totalFree) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) {
        const int error = errno;
        const P<IURI> uri = localpaths::uriOf(path, false);
        localpaths::raise(error,
                          localpaths::message("zimra.CVolumeManager.FreeSpaceFailed",
                                              u"Error reading the free space of '%FILE%' (%MSG%).", "%FILE%",
                                              fromUTF8(path), "%MSG%", localpaths::errorText(error)),
                          uri.get());
    }
    if (available)
        *available = static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
    if (totalFree)
        *totalFree = static_cast<int64_t>(info.f_bfree) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace zimra::posix
