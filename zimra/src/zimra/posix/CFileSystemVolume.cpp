// One mounted volume of the local file system, named by its mount point.
#include "zimra/posix/CFileSystemVolume.h"
#include "zimra/posix/CProcFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "LocalPaths.h"
#include "zimra/CConstArray.h"
#include "zimra/CException.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"
#include "zimra/posix/CItemIDList.h"

namespace zimra::posix {

namespace filesystemvolume {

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

bool allDigits(const std::string& text, size_t from = 0) {
    return from < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace filesystemvolume

using filesystemvolume::firstLine;
using filesystemvolume::resolved;
using filesystemvolume::unescapeLabel;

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
    const std::string folder = volumes->getDevRoot() + "/disk/by-label";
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

std::string CFileSystemVolume::diskFolder() const {
    CVolumeManager::MountEntry entry;
    if (!mount(entry) || entry.major == 0)
        return {};
    // The device's folder in sysfs; a partition's disk is the folder above it.
    std::string device = resolved(volumes->getSysRoot() + "/dev/block/" + std::to_string(entry.major) + ":" +
                                  std::to_string(entry.minor));
    if (!device.empty() && firstLine(device + "/partition") != "")
        device = device.substr(0, device.rfind('/'));
    return device;
}

bool CFileSystemVolume::isRemovable() {
    const std::string device = diskFolder();
    if (device.empty())
        return false;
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

namespace zimra::posix {

String CFileSystemVolume::getDeviceLocation() {
    const std::string device = diskFolder();
    if (device.empty())
        return String(u"");
    // The path of the disk's folder names the buses above it; the one nearest the disk is where it is
    // plugged in.
    std::vector<std::string> parts;
    for (size_t start = 0; start < device.size();) {
        const size_t end = std::min(device.find('/', start), device.size());
        if (end > start)
            parts.push_back(device.substr(start, end - start));
        start = end + 1;
    }
    std::string pci;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const std::string& name = *part;
        const size_t dash = name.find('-');
        if (dash != std::string::npos && dash > 0 && name.find(':') == std::string::npos &&
            filesystemvolume::allDigits(name.substr(0, dash)) &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1, name.end(),
                        [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) && dash + 1 < name.size())
            return fromUTF8("USB " + name);
        if (name.compare(0, 3, "ata") == 0 && filesystemvolume::allDigits(name, 3))
            return fromUTF8("ATA " + name.substr(3));
        if (name.compare(0, 8, "mmc_host") == 0)
            continue;
        if (name.compare(0, 3, "mmc") == 0 && filesystemvolume::allDigits(name, 3))
            return fromUTF8("MMC " + name.substr(3));
        if (pci.empty() && name.size() == 12 && name[4] == ':' && name[7] == ':' && name[10] == '.')
            pci = name;
    }
    if (pci.empty())
        return String(u"");
    return fromUTF8((device.find("/nvme/") != std::string::npos ? "NVMe " : "PCI ") + pci);
}

int32_t CFileSystemVolume::getDriveType() {
    CVolumeManager::MountEntry entry;
    if (!mount(entry))
        return 0;
    if (isRemote())
        return 4;
    if (isCdRom())
        return 5;
    if (entry.fsType == "tmpfs" || entry.fsType == "ramfs")
        return 6;
    return isRemovable() ? 2 : 3;
}

P<CFileSystemVolume> CFileSystemVolume::volumeOf(const IURI& uri, bool passErrors) {
    P<IURI> fileURI;
    try {
        fileURI = CItemIDList::fromURI(uri);
    } catch (const CException&) {
        if (passErrors)
            throw;
        return nullptr;
    }
    const std::optional<std::string> path = localpaths::pathOf(*fileURI);
    if (!path)
        return nullptr;
    const std::string mountPoint = volumes->getMountPoint(*path);
    if (mountPoint.empty())
        return nullptr;
    return create<CFileSystemVolume>(fromUTF8(mountPoint), volumes);
}

bool CFileSystemVolume::isRemovable(const IURI& uri) {
    const P<CFileSystemVolume> volume = volumeOf(uri, false);
    return volume && volume->isRemovable();
}

bool CFileSystemVolume::isRemote(const IURI& uri) {
    const String host = uri.getHost();
    if (!host->isNull() && !host->isEmpty() && detail::utf8Of(host) != "localhost")
        return true;
    const P<CFileSystemVolume> volume = volumeOf(uri, false);
    return volume && volume->isRemote();
}

bool CFileSystemVolume::isCdRom(const IURI& uri) {
    const P<CFileSystemVolume> volume = volumeOf(uri, false);
    return volume && volume->isCdRom();
}

int32_t CFileSystemVolume::getDriveType(const IURI& uri) {
    const String host = uri.getHost();
    if (!host->isNull() && !host->isEmpty() && detail::utf8Of(host) != "localhost")
        return 0;
    const P<CFileSystemVolume> volume = volumeOf(uri, false);
    return volume ? volume->getDriveType() : 0;
}

String CFileSystemVolume::getHardwareSerialNumber(const IURI& uri) {
    const P<CFileSystemVolume> volume = volumeOf(uri, true);
    if (!volume)
        return String(u"");
    const std::string disk = volume->diskFolder();
    if (disk.empty())
        return String(u"");
    // NVMe, MMC and some SCSI disks name it; SCSI disks in their unit serial number page (a 4-byte header,
    // then the text); USB disks at their USB device, a folder above.
    std::string serial = firstLine(disk + "/device/serial");
    if (serial.empty()) {
        std::ifstream page(disk + "/device/vpd_pg80", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
        if (bytes.size() > 4)
            serial = bytes.substr(4, static_cast<unsigned char>(bytes[3]));
    }
    for (std::string folder = disk; serial.empty() && folder.size() > volumes->getSysRoot().size();) {
        if (!firstLine(folder + "/idVendor").empty())
            serial = firstLine(folder + "/serial");
        folder = folder.substr(0, folder.rfind('/'));
    }
    return fromUTF8(decodeSerialNumber(serial));
}

std::string CFileSystemVolume::decodeSerialNumber(const std::string& given) {
    std::string text = CProcFiles::trim(given);
    size_t skip = 0;
    while (skip < text.size() && static_cast<unsigned char>(text[skip]) < 32)
        ++skip;
    text = text.substr(skip);
    if (text.empty())
        return {};
    const auto hexValue = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    const auto pairAt = [&](size_t at) {
        const int high = hexValue(text[at]);
        const int low = hexValue(text[at + 1]);
        const int value = high < 0 || low < 0 ? -1 : high * 16 + low;
        return value >= 32 && value <= 126 ? value : -1;
    };
    if (text.size() % 4 != 0)
        return text;
    std::string decoded;
    for (size_t group = 0; group < text.size(); group += 4) {
        const int first = pairAt(group + 2);
        const int second = pairAt(group);
        if (first < 0 || second < 0)
            return text;
        decoded += static_cast<char>(first);
        decoded += static_cast<char>(second);
    }
    return CProcFiles::trim(decoded);
}

}  // namespace zimra::posix
