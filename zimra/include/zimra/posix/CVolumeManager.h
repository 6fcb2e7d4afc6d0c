// The mounted volumes of this machine: the mount table, the volume that holds a path, and free space.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"

namespace zimra::posix {

// Mount points stand where the system had drive roots: a volume is named by the folder it is mounted at.
class CVolumeManager : public CObject {
public:
    // One line of a mountinfo table, its texts unescaped.
    struct MountEntry {
        int32_t mountId = 0;
        int32_t parentId = 0;
        uint32_t major = 0;
        uint32_t minor = 0;
        std::string root;        // the folder of the file system that is mounted
        std::string mountPoint;  // where it is mounted
        std::string options;
        std::string fsType;
        std::string source;      // the device, or what the file system names as its source
        std::string superOptions;
    };

    // The table of /proc/self/mountinfo, the devices of /sys and /dev.
    CVolumeManager();
    explicit CVolumeManager(std::string mountInfoPath, std::string sysRoot = "/sys", std::string devRoot = "/dev");

    // Where the device facts are read (a test's fake tree in place of /sys and /dev).
    const std::string& getSysRoot() const { return sysRoot; }
    const std::string& getDevRoot() const { return devRoot; }

    // The lines of a mountinfo text; a line without the fields every line has is left out. The octal
    // escapes the kernel writes for blank, tab, line feed and backslash ("\040", "\011", "\012", "\134")
    // are decoded.
    static std::vector<MountEntry> parseMountInfo(const std::string& text);
    static std::string unescapeMountField(const std::string& field);
    // A mount that holds files of the user: not a kernel interface (proc, sysfs, cgroups ...) and not
    // mounted below /proc, /sys, /dev or /run (except the removable media below /run/media).
    static bool isVolume(const MountEntry& entry);
    // The mount point of the last mount in the table that holds the absolute path (the longest match);
    // empty when none does.
    static std::string mountPointOf(const std::vector<MountEntry>& mounts, const std::string& path);

    // The table now; CFileError when it cannot be read.
    std::vector<MountEntry> readMounts() const;
    // The volumes of the table whose mount points are folders, each mount point once, in table order.
    std::vector<MountEntry> enumerateVolumes() const;
    // The folder at which the volume of the path is mounted, found for the path with its links resolved
    // (or, for a path that does not exist, for its nearest existing ancestor); empty when unknown.
    std::string getMountPoint(const std::string& path) const;
    // The entry of the last mount at that mount point; false when there is none.
    bool findMount(const std::string& mountPoint, MountEntry& entry) const;
    // Free bytes the calling user may use and all free bytes of the file system that holds the path;
    // CFileNotFoundError, CFileAccessDeniedError or CFileError when the system cannot tell. Either may be
    // null.
    static void getDiskFreeSpace(const std::string& path, int64_t* available, int64_t* totalFree);

private:
    std::string mountInfoPath;
    std::string sysRoot;
    std::string devRoot;
};

}  // namespace zimra::posix
