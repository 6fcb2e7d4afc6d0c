// Volumes and the devices under them: a fake /sys and /dev with a USB stick, an optical drive, an ATA disk
// and a network share, and the answers for this machine's own volumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CURI.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/Create.h"
#include "zimra/posix/CFileSystemVolume.h"
#include "zimra/posix/CItemIDList.h"
#include "zimra/posix/CPathes.h"
#include "zimra/posix/CVolumeManager.h"

using namespace zimra;
using namespace zimra::posix;
namespace fs = std::filesystem;
using valuetest::str;
using valuetest::utf8;

namespace {

// A machine in a folder: mount table, sysfs devices and their links, and the folders mounted.
class FakeMachine {
public:
    FakeMachine() : root(kiln::test::makeTempDir("machine")) {
        const std::string usb = "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1.4";
        disk("8:17", usb + "/2-1.4:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "sdb1", "0");
        put("sys/" + usb + "/idVendor", "0781\n");
        put("sys/" + usb + "/serial", "4C530001230510112533\n");
        disk("11:0", "devices/pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0/block/sr0", "", "1");
        std::string page("\0\x80\0\x0c", 4);
        put("sys/devices/pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0/vpd_pg80", page + "  32313433  ");
        // As in sysfs, a SCSI disk's "device" leads up to its SCSI device.
        fs::create_directory_symlink("../..", root / "sys/devices/pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0/block/sr0/device");
        disk("8:2", "devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "sda2", "0");
        disk("259:1", "devices/pci0000:00/0000:00:1d.0/0000:02:00.0/nvme/nvme0/nvme0n1", "nvme0n1p1", "0");
        put("sys/devices/pci0000:00/0000:00:1d.0/0000:02:00.0/nvme/nvme0/nvme0n1/device/serial", "S4EWNX0N123456  \n");
        for (const char* folder : {"mnt/stick", "mnt/cdrom", "mnt/disk", "mnt/share", "mnt/ram", "mnt/nvme"})
            fs::create_directories(root / folder);
        const std::string m = root.string();
        put("mountinfo", "36 1 8:2 / " + m + "/mnt/disk rw - ext4 /dev/sda2 rw\n"
                         "37 36 8:17 / " + m + "/mnt/stick rw - vfat /dev/sdb1 rw\n"
                         "38 36 11:0 / " + m + "/mnt/cdrom ro - iso9660 /dev/sr0 ro\n"
                         "39 36 0:50 / " + m + "/mnt/share rw - nfs4 server:/export rw\n"
                         "40 36 0:51 / " + m + "/mnt/ram rw - tmpfs tmpfs rw\n"
                         "41 36 259:1 / " + m + "/mnt/nvme rw - ext4 /dev/nvme0n1p1 rw\n");
        volumes = create<CVolumeManager>((root / "mountinfo").string(), (root / "sys").string(), (root / "dev").string());
    }

    P<CFileSystemVolume> volume(const std::string& folder) {
        return create<CFileSystemVolume>(fromUTF8((root / folder).string()), volumes);
    }
    P<IURI> uri(const std::string& relative) {
        return CPathes::uriOfPath((root / relative).string());
    }

    fs::path root;
    P<CVolumeManager> volumes;

private:
    void put(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        kiln::test::writeText(root / relative, text);
    }
    // A disk (with a partition when named) and its dev/block link.
    void disk(const std::string& number, const std::string& folder, const std::string& partition,
              const char* removable) {
        put("sys/" + folder + "/removable", std::string(removable) + "\n");
        std::string target = folder;
        if (!partition.empty()) {
            put("sys/" + folder + "/" + partition + "/partition", partition.substr(partition.size() - 1) + "\n");
            target += "/" + partition;
        }
        fs::create_directories(root / "sys/dev/block");
        fs::create_symlink("../../" + target, root / "sys/dev/block" / number);
    }
};

}  // namespace

TEST(CFileSystemVolume, TellsBusPortSerialAndKindOfTheDevicesUnderItsVolumes) {
    FakeMachine machine;
    P<CFileSystemVolume> stick = machine.volume("mnt/stick");
    EXPECT_TRUE(stick->isRemovable());  // a USB disk, whatever its removable flag says
    EXPECT_EQ(stick->getDriveType(), 2);
    EXPECT_EQ(utf8(stick->getDeviceLocation()), "USB 2-1.4");
    EXPECT_EQ(utf8(stick->getHardwareSerialNumber(*machine.uri("mnt/stick/photos/a.jpg"))), "4C530001230510112533");

    P<CFileSystemVolume> cdrom = machine.volume("mnt/cdrom");
    EXPECT_TRUE(cdrom->isCdRom());
    EXPECT_EQ(cdrom->getDriveType(), 5);
    EXPECT_EQ(utf8(cdrom->getDeviceLocation()), "ATA 3");
    // The unit serial number page of the drive, its hexadecimal pairs swapped back ("3231" is "12").
    EXPECT_EQ(utf8(cdrom->getHardwareSerialNumber(*machine.uri("mnt/cdrom"))), "1234");

    P<CFileSystemVolume> disk = machine.volume("mnt/disk");
    EXPECT_FALSE(disk->isRemovable());
    EXPECT_EQ(disk->getDriveType(), 3);
    EXPECT_EQ(utf8(disk->getDeviceLocation()), "ATA 1");
    EXPECT_EQ(utf8(disk->getHardwareSerialNumber(*machine.uri("mnt/disk/x"))), "");

    EXPECT_EQ(utf8(machine.volume("mnt/nvme")->getDeviceLocation()), "NVMe 0000:02:00.0");
    EXPECT_EQ(utf8(machine.volume("mnt/nvme")->getHardwareSerialNumber(*machine.uri("mnt/nvme"))), "S4EWNX0N123456");
    EXPECT_EQ(machine.volume("mnt/share")->getDriveType(), 4);
    EXPECT_EQ(machine.volume("mnt/ram")->getDriveType(), 6);
    EXPECT_EQ(utf8(machine.volume("mnt/share")->getDeviceLocation()), "");
}

TEST(CFileSystemVolume, AnswersForTheVolumeThatHoldsAURI) {
    FakeMachine machine;
    P<CFileSystemVolume> any = machine.volume("mnt/disk");
    EXPECT_TRUE(any->isRemovable(*machine.uri("mnt/stick/deep/file.txt")));
    EXPECT_TRUE(any->isCdRom(*machine.uri("mnt/cdrom/VIDEO_TS/")));
    EXPECT_FALSE(any->isCdRom(*machine.uri("mnt/disk/file")));
    EXPECT_TRUE(any->isRemote(*machine.uri("mnt/share/doc.odt")));
    EXPECT_EQ(any->getDriveType(*machine.uri("mnt/stick/a")), 2);
    // A location on another host is remote and no drive here.
    const P<CURI> unc = createURI(str("file://server/share/doc.odt"));
    EXPECT_TRUE(any->isRemote(*unc));
    EXPECT_EQ(any->getDriveType(*unc), 0);
    // A shell item without a path has no volume.
    const P<CURI> virtualItem = createURI(str("shellid:/1f50/"));
    EXPECT_FALSE(any->isCdRom(*virtualItem));
    EXPECT_EQ(any->getDriveType(*virtualItem), 0);
    EXPECT_THROW(any->getHardwareSerialNumber(*virtualItem), CException);
    EXPECT_THROW(any->getHardwareSerialNumber(*createURI(str("http://host/x"))), CURITypeNotSupportedError);
    EXPECT_FALSE(any->isRemovable(*createURI(str("http://host/x"))));
}

TEST(CFileSystemVolume, DecodesSerialNumbersAsDisksWriteThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"3231", "12"},  {"  3231  ", "12"}, {"\x01\x02" "3231", "12"}, {"32x1", "32x1"},
        {"323134", "323134"}, {"", ""},    {"WD-WCC4N1234567", "WD-WCC4N1234567"}, {"2020", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(CFileSystemVolume::decodeSerialNumber(given), expected) << given;
}

TEST(CFileSystemVolume, ThisMachinesVolumesAnswerWithoutFailing) {
    P<CVolumeManager> volumes = create<CVolumeManager>();
    const auto all = volumes->enumerateVolumes();
    if (all.empty())
        GTEST_SKIP() << "this machine's mount table lists no volume (a container without mounts)";
    for (const CVolumeManager::MountEntry& entry : all) {
        P<CFileSystemVolume> volume = create<CFileSystemVolume>(fromUTF8(entry.mountPoint), volumes);
        const int32_t type = volume->getDriveType();
        EXPECT_TRUE(type >= 2 && type <= 6) << entry.mountPoint << " " << type;
        volume->getDeviceLocation();
        EXPECT_EQ(volume->isCdRom(), type == 5) << entry.mountPoint;
    }
}
