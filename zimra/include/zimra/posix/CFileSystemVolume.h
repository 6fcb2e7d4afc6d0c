// One mounted volume of the local file system, named by its mount point.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IConstArray.h"
#include "zimra/IURI.h"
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
    // Where the disk that holds the volume is plugged in: "USB 2-1.4" (bus and port path), "ATA 3",
    // "MMC 0", "NVMe 0000:01:00.0" or "PCI <address>"; empty when the system does not tell.
    String getDeviceLocation();
    // A Windows drive type of the volume: 2 removable, 3 fixed, 4 remote, 5 optical, 6 memory; 0 unknown.
    int32_t getDriveType();

    // The same answers for the volume that holds a URI ("file", or a "shellid" URI of a file-system item);
    // false, 0 or the empty text when the URI has no local volume. A URI naming another host is remote.
    bool isRemovable(const IURI& uri);
    bool isRemote(const IURI& uri);
    bool isCdRom(const IURI& uri);
    int32_t getDriveType(const IURI& uri);
    // The hardware serial number of the disk that holds the URI; empty when it tells none. The errors of
    // mapping a "shellid" URI to its path (and CURITypeNotSupportedError for other schemes) pass on.
    String getHardwareSerialNumber(const IURI& uri);

    // A serial number as disks report it: blanks trimmed and leading control characters dropped; a text
    // of whole groups of four hexadecimal digits, each group two characters of printable ASCII with their
    // byte pairs swapped ("3231" is "12"), is decoded, anything else kept as it is.
    static std::string decodeSerialNumber(const std::string& text);

private:
    bool mount(CVolumeManager::MountEntry& entry) const;
    // The sysfs folder of the whole disk that holds the volume; empty when there is none.
    std::string diskFolder() const;
    // The volume that holds the URI's local path, or null.
    P<CFileSystemVolume> volumeOf(const IURI& uri, bool passErrors);

    std::string rootPath;
    P<CVolumeManager> volumes;
};

}  // namespace zimra::posix
