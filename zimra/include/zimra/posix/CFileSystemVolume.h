// One mounted volume of the local file system, named by its mount point.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IConstArray.h"
#include "zimra/IFileSystemVolume.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/posix/CVolumeManager.h"

namespace zimra::posix {

// The volume of a mount point. Its id is "osfs:" followed by the mount point.
class CFileSystemVolume : public CObject, public virtual IFileSystemVolume {
public:
    // A mount point, or an id that begins with "osfs:"; trailing "/" characters are dropped ("/" stays).
    explicit CFileSystemVolume(const String& volume, P<CVolumeManager> volumes = nullptr);

    const std::string& getRootPath() const { return rootPath; }
    // CFileNotFoundError when the mount point does not exist.
    String getVolumeId();
    // The file system's label as the system's by-label links name it; empty when it has none.
    String getLabel();
    // The "file" URIs of every folder at which the same file system folder is mounted.
    P<IConstArray> getMountPoints();
    // All free bytes, and those the calling user may use (less where blocks are reserved for root).
    int64_t getFreeSpace();
    int64_t getFreeSpaceForUser();
    // On a medium the system calls removable, or on a disk on a USB, FireWire, SD or MMC bus.
    bool isRemovable();
    // A network file system.
    bool isRemote();
    // An optical drive or a disc file system.
    bool isCdRom();

private:
    bool mount(CVolumeManager::MountEntry& entry) const;

    std::string rootPath;
    P<CVolumeManager> volumes;
};

}  // namespace zimra::posix
