// One mounted volume of the local file system, named by its mount point.
#include "zimra/posix/CFileSystemVolume.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include "LocalPaths.h"
#include "zimra/CConstArray.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra::posix {

namespace {

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// The by-label names escape what a file name cannot hold as "\xNN".
std::string unescapeLabel(const std::string& name) {
    std::string result;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            const int value = std::stoi(name.substr(i + 2, 2), nullptr, 16);
            if (value > 0) {
                result += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        result += name[i];
    }
    return result;
}

std::string firstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

}  // namespace

CFileSystemVolume::CFileSystemVolume(const String& volume, P<CVolumeManager> volumes)
    : volumes(volumes ? std::move(volumes) : create<CVolumeManager>()) {
    std::string text = detail::utf8Of(volume);
    if (text.rfind("osfs:", 0) == 0)
        text = text.substr(5);
    rootPath = localpaths::withoutTrailingSlashes(text);
}

bool CFileSystemVolume::mount(CVolumeManager::MountEntry& entry) const {
    return volumes->findMount(rootPath, entry);
}

String CFileSystemVolume::getVolumeId() {
    struct stat info {};
    if (stat(rootPath.c_str(), &info) != 0) {
        const P<IURI> uri = localpaths::uriOf(rootPath, true);
        throw CFileNotFoundError(uri.get());
    }
    return fromUTF8("osfs:" + rootPath);
}

String CFileSystemVolume::getLabel() {
    CVolumeManager::MountEntry entry;
    if (!mount(entry) || entry.source.empty() || entry.source[0] != '/')
        return String(u"");
    const std::string device = resolved(entry.source);
    const std::string folder = "/dev/disk/by-label";
    const std::unique_ptr<DIR, int (*)(DIR*)> labels(opendir(folder.c_str()), closedir);
    if (device.empty() || !labels)
        return String(u"");
    while (const dirent* link = readdir(labels.get())) {
        const std::string name = link->d_name;
        if (name != "." && name != ".." && resolved(folder + "/" + name) == device)
            return fromUTF8(unescapeLabel(name));
    }
    return String(u"");
}

P<IConstArray> CFileSystemVolume::getMountPoints() {
    const P<CConstArray> result = create<CConstArray>();
    CVolumeManager::MountEntry own;
    if (!mount(own)) {
        result->add(PC<IBase>(localpaths::uriOf(rootPath, true)));
        return result;
    }
    std::set<std::string> seen;
    for (const CVolumeManager::MountEntry& entry : volumes->readMounts()) {
        if (entry.major == own.major && entry.minor == own.minor && entry.root == own.root &&
            seen.insert(entry.mountPoint).second)
            result->add(PC<IBase>(localpaths::uriOf(entry.mountPoint, true)));
    }
    return result;
}

int64_t CFileSystemVolume::getFreeSpace() {
    int64_t totalFree = 0;
    CVolumeManager::getDiskFreeSpace(rootPath, nullptr, &totalFree);
    return totalFree;
}

int64_t CFileSystemVolume::getFreeSpaceForUser() {
    int64_t available = 0;
    CVolumeManager::getDiskFreeSpace(rootPath, &available, nullptr);
    return available;
}

bool CFileSystemVolume::isRemovable() {
    CVolumeManager::MountEntry entry;
    if (!mount(entry) || entry.major == 0)
        return false;
    // The device's folder in sysfs; a partition's disk is the folder above it.
    std::string device = resolved("/sys/dev/block/" + std::to_string(entry.major) + ":" + std::to_string(entry.minor));
    if (device.empty())
        return false;
    if (firstLine(device + "/partition") == "1")
        device = device.substr(0, device.rfind('/'));
    if (firstLine(device + "/removable") == "1")
        return true;
    for (const char* bus : {"/usb", "/firewire", "/mmc_host/", "/memstick"}) {
        if (device.find(bus) != std::string::npos)
            return true;
    }
    return false;
}

bool CFileSystemVolume::isRemote() {
    static const std::set<std::string> networkTypes = {"nfs",  "nfs4",       "cifs",      "smb3",       "smbfs",
                                                       "9p",   "afs",        "ceph",      "glusterfs", "fuse.sshfs",
                                                       "sshfs", "fuse.davfs", "davfs",   "fuse.rclone", "lustre"};
    CVolumeManager::MountEntry entry;
    return mount(entry) && networkTypes.count(entry.fsType) != 0;
}

bool CFileSystemVolume::isCdRom() {
    CVolumeManager::MountEntry entry;
    if (!mount(entry))
        return false;
    // Block major 11 is the SCSI CD-ROM driver, which serves every optical drive.
    return entry.major == 11 || entry.fsType == "iso9660" || entry.fsType == "udf";
}

}  // namespace zimra::posix
