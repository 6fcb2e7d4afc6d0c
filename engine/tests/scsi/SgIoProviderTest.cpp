// The SG_IO provider on a fake /sys tree with the system calls behind the seam: listing, ioctl mapping.
#include "ScsiTestSupport.h"
#include "TestHost.h"
#include "scsi/transport/AspiCmd.h"
#include "scsi/devices/ScsiCdDevice.h"
#include "scsi/transport/SgIoProvider.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

#include <scsi/sg.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
}

// A SCSI device directory under /sys/devices and the class links pointing at it.
struct FakeSys {
    fs::path root = kiln::test::makeTempDir("sys");

    fs::path AddDevice(const std::string& address, int type, const std::string& block, int maxSectorsKb) {
        fs::path dir = root / "devices" / "pci0000:00" / "ata1" / "host" / "target" / address;
        fs::create_directories(dir);
        WriteText(dir / "type", std::to_string(type));
        if (!block.empty()) {
            WriteText(dir / "block" / block / "queue" / "max_sectors_kb", std::to_string(maxSectorsKb));
        }
        return dir;
    }
    void AddGeneric(const std::string& name, const fs::path& device) {
        fs::create_directories(root / "class" / "scsi_generic" / name);
        fs::create_directory_symlink(device, root / "class" / "scsi_generic" / name / "device");
    }
    void AddBlock(const std::string& name, const fs::path& device, int maxSectorsKb) {
        fs::path entry = root / "class" / "block" / name;
        fs::create_directories(entry);
        fs::create_directory_symlink(device, entry / "device");
        WriteText(entry / "queue" / "max_sectors_kb", std::to_string(maxSectorsKb));
    }
    void AddHost(int host, const std::string& procName) {
        WriteText(root / "class" / "scsi_host" / ("host" + std::to_string(host)) / "proc_name", procName);
    }
};

// Stands in for the device nodes: records opens and SG_IO headers and answers through a handler.
class FakeSystem final : public scsi::ISgSystem {
public:
    std::map<std::string, int> openErrors;  // path -> errno
    std::map<int, std::string> opened;
    std::map<int, sg_scsi_id> ids;
    std::vector<sg_io_hdr_t> requests;
    std::vector<std::vector<std::uint8_t>> cdbs;
    std::vector<int> requestFds;
    std::function<int(sg_io_hdr_t&)> handler = [](sg_io_hdr_t&) { return 0; };
    int closes = 0;

    int Open(const std::string& path, int flags) override {
        EXPECT_TRUE(flags & O_NONBLOCK);
        auto error = openErrors.find(path);
        if (error != openErrors.end()) {
            errno = error->second;
            return -1;
        }
        int fd = 100 + static_cast<int>(opened.size());
        opened[fd] = path;
        return fd;
    }
    int Close(int) override {
        ++closes;
        return 0;
    }
    int Ioctl(int fd, unsigned long request, void* argument) override {
        if (request == SG_GET_SCSI_ID) {
            auto id = ids.find(fd);
            if (id == ids.end()) {
                errno = ENOTTY;
                return -1;
            }
            *static_cast<sg_scsi_id*>(argument) = id->second;
            return 0;
        }
        if (request == SG_IO) {
            auto* header = static_cast<sg_io_hdr_t*>(argument);
            requests.push_back(*header);
            cdbs.emplace_back(header->cmdp, header->cmdp + header->cmd_len);
            requestFds.push_back(fd);
            return handler(*header);
        }
        errno = ENOTTY;
        return -1;
    }
};

struct ProviderFixture : ::testing::Test {
    FakeSys sys;
    FakeSystem system;
    std::shared_ptr<scsi::SgIoProvider> provider;
    scsi::ScsiManager manager;

    void SetUp() override {
        // Host 2: a DVD writer with a generic node; host 5: a disk; host 7: a CD-ROM without sg.
        fs::path writer = sys.AddDevice("2:0:0:0", 5, "sr0", 120);
        sys.AddGeneric("sg0", writer);
        fs::path disk = sys.AddDevice("5:0:0:0", 0, "", 0);
        sys.AddGeneric("sg1", disk);
        fs::path reader = sys.AddDevice("7:0:1:0", 5, "sr1", 64);
        sys.AddBlock("sr1", reader, 64);
        fs::path lun1 = sys.AddDevice("2:0:0:1", 5, "", 0);
        sys.AddGeneric("sg2", lun1);
        sys.AddHost(2, "ahci");
        sys.AddHost(7, "usb-storage");
        provider = std::make_shared<scsi::SgIoProvider>(sys.root, "/dev", &system);
        scsi::AspiManager::Instance().BindProvider(provider, true);
    }
    void TearDown() override {
        scsi::AspiManager::Instance().Clear();
        scsi::AspiManager::Instance().BindProvider(nullptr, false);
    }
};

TEST_F(ProviderFixture, ListsOneAdapterPerHostWithItsDevicesAndLimits) {
    ASSERT_TRUE(manager.Init(false));
    ASSERT_EQ(manager.GetAdapterCount(), 3);
    std::vector<scsi::SgAdapter> adapters = provider->Adapters();
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].host, 2);
    EXPECT_EQ(adapters[0].name, "ahci");
    ASSERT_EQ(adapters[0].devices.size(), 1u);  // LUN 1 is not a target of its own
    EXPECT_EQ(adapters[0].devices[0].genericNode, "/dev/sg0");
    EXPECT_EQ(adapters[0].devices[0].blockNode, "/dev/sr0");
    EXPECT_EQ(adapters[0].maxTransfer, 120u * 1024);
    EXPECT_EQ(adapters[1].name, "scsi5");
    EXPECT_EQ(adapters[1].maxTransfer, 65536u);
    EXPECT_EQ(adapters[2].devices[0].blockNode, "/dev/sr1");
    EXPECT_EQ(adapters[2].maxTransfer, 64u * 1024);

    std::uint16_t targets = 0;
    std::uint32_t transfer = 0;
    char name[17];
    ASSERT_TRUE(scsi::AspiManager::Instance().GetAdapterInfo(0, &targets, &transfer, name));
    EXPECT_STREQ(name, "ahci");
    EXPECT_EQ(targets, 1);
    EXPECT_EQ(transfer, 120u * 1024);
    scsi::AspiCmd writer(0, 0, 0);
    EXPECT_EQ(writer.GetDeviceType(), 5);
    scsi::AspiCmd disk(1, 0, 0);
    EXPECT_EQ(disk.GetDeviceType(), 0);
    scsi::AspiCmd none(0, 1, 0);
    EXPECT_EQ(none.GetDeviceType(), -2);
}

TEST_F(ProviderFixture, ScsiIdIoctlCorrectsTheSysfsAddress) {
    sg_scsi_id id{};
    id.host_no = 9;
    id.scsi_type = 5;
    system.ids[100] = id;  // the first node opened: /dev/sg0
    ASSERT_TRUE(manager.Init(false));
    std::vector<scsi::SgAdapter> adapters = provider->Adapters();
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters.back().host, 9);
    EXPECT_EQ(adapters.back().devices[0].genericNode, "/dev/sg0");
}

TEST_F(ProviderFixture, FallsBackToTheBlockNodeWhenTheGenericNodeIsClosedToUs) {
    system.openErrors["/dev/sg0"] = EACCES;
    ASSERT_TRUE(manager.Init(false));
    scsi::AspiCmd writer(0, 0, 0);
    std::uint8_t cdb[6] = {0x00};
    ASSERT_TRUE(writer.Execute(0, 0, 0, nullptr, cdb, 20));
    ASSERT_EQ(system.requestFds.size(), 1u);
    EXPECT_EQ(system.opened[system.requestFds[0]], "/dev/sr0");
}

TEST_F(ProviderFixture, DeviceThatCannotBeOpenedFailsWithItsErrno) {
    system.openErrors["/dev/sg1"] = EACCES;
    ASSERT_TRUE(manager.Init(false));
    scsi::AspiCmd disk(1, 0, 0);
    std::uint8_t cdb[6] = {0x00};
    EXPECT_FALSE(disk.Execute(0, 0, 0, nullptr, cdb, 20));
    EXPECT_EQ(disk.GetErrorText(), "OS Error:(13)\n");
}

TEST_F(ProviderFixture, CommandsCarryDirectionLengthsAndTimeout) {
    ASSERT_TRUE(manager.Init(false));
    system.handler = [](sg_io_hdr_t& header) {
        if (header.dxfer_direction == SG_DXFER_FROM_DEV)
            std::memset(header.dxferp, 0xAB, header.dxfer_len);
        return 0;
    };
    scsi::AspiCmd writer(0, 0, 0);
    std::uint8_t in[36] = {};
    std::uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    ASSERT_TRUE(writer.Execute(0, 0x08, 36, in, inquiry, 30));
    std::uint8_t out[2048] = {1};
    std::uint8_t write[10] = {0x2A, 0, 0, 0, 0, 16, 0, 0, 1, 0};
    ASSERT_TRUE(writer.Execute(1, 0x10, 2048, out, write, 200));
    std::uint8_t ready[6] = {0x00};
    ASSERT_TRUE(writer.Execute(0, 0x00, 0, nullptr, ready, 0));
    ASSERT_EQ(system.requests.size(), 3u);
    EXPECT_EQ(system.requests[0].dxfer_direction, SG_DXFER_FROM_DEV);
    EXPECT_EQ(system.requests[0].dxfer_len, 36u);
    EXPECT_EQ(system.requests[0].timeout, 30000u);
    EXPECT_EQ(system.requests[0].mx_sb_len, 32);
    EXPECT_EQ(system.cdbs[0], std::vector<std::uint8_t>(inquiry, inquiry + 6));
    EXPECT_EQ(in[35], 0xAB);
    EXPECT_EQ(system.requests[1].dxfer_direction, SG_DXFER_TO_DEV);
    EXPECT_EQ(system.requests[1].dxfer_len, 2048u);
    EXPECT_EQ(system.requests[1].timeout, 200000u);
    EXPECT_EQ(system.cdbs[1].size(), 10u);
    EXPECT_EQ(system.requests[2].dxfer_direction, SG_DXFER_NONE);
    EXPECT_EQ(system.requests[2].timeout, scsi::SgIoProvider::kDefaultTimeoutMs);
}

TEST_F(ProviderFixture, FailuresMapToErrorStatusSenseAndOsError) {
    ASSERT_TRUE(manager.Init(false));
    struct Case {
        const char* what;
        std::function<int(sg_io_hdr_t&)> answer;
        std::uint8_t senseKey;
        std::uint32_t osError;
        const char* text;
    } cases[] = {
        {"check condition",
         [](sg_io_hdr_t& h) {
             h.status = 0x02;
             h.masked_status = 0x01;
             h.driver_status = 0x08;
             std::uint8_t sense[18] = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00};
             std::memcpy(h.sbp, sense, sizeof sense);
             h.sb_len_wr = 18;
             h.info = SG_INFO_CHECK;
             return 0;
         },
         0x05, 0, "SCSI I/O: Error\n"},
        {"host time-out",
         [](sg_io_hdr_t& h) {
             h.host_status = 0x03;
             h.info = SG_INFO_CHECK;
             return 0;
         },
         0, ETIMEDOUT, nullptr},
        {"no connection",
         [](sg_io_hdr_t& h) {
             h.host_status = 0x01;
             h.info = SG_INFO_CHECK;
             return 0;
         },
         0, ENODEV, nullptr},
        {"driver error",
         [](sg_io_hdr_t& h) {
             h.driver_status = 0x04;
             h.info = SG_INFO_CHECK;
             return 0;
         },
         0, EIO, nullptr},
        {"ioctl refused",
         [](sg_io_hdr_t&) {
             errno = EPERM;
             return -1;
         },
         0, EPERM, nullptr},
    };
    for (const Case& c : cases) {
        system.handler = c.answer;
        scsi::AspiCmd writer(0, 0, 0);
        std::uint8_t cdb[6] = {0x00};
        EXPECT_FALSE(writer.Execute(0, 0, 0, nullptr, cdb, 10)) << c.what;
        std::uint8_t sense[32];
        writer.GetSense(sense);
        std::uint32_t os = 0;
        writer.GetOsError(&os);
        EXPECT_EQ(sense[2], c.senseKey) << c.what;
        EXPECT_EQ(os, c.osError) << c.what;
        std::string expected = c.text ? c.text : "OS Error:(" + std::to_string(c.osError) + ")\n";
        EXPECT_EQ(writer.GetErrorText(), expected) << c.what;
    }
}

TEST_F(ProviderFixture, TransferAboveTheQueueLimitIsRefused) {
    ASSERT_TRUE(manager.Init(false));
    scsi::AspiCmd reader(2, 0, 0);
    std::vector<std::uint8_t> buffer(64 * 1024 + 2048);
    std::uint8_t cdb[10] = {0x28};
    EXPECT_FALSE(reader.Execute(1, 0x08, static_cast<std::uint32_t>(buffer.size()), buffer.data(), cdb, 10));
    EXPECT_EQ(reader.GetErrorText(), "SCSI I/O: Buffer to big (67584)\n");
    EXPECT_TRUE(system.requests.empty());
}

TEST_F(ProviderFixture, AsynchronousCommandsRunOnTheProvidersWorker) {
    ASSERT_TRUE(manager.Init(false));
    std::atomic<bool> release{false};
    system.handler = [&](sg_io_hdr_t& header) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::memset(header.dxferp, 0x5A, header.dxfer_len);
        return 0;
    };
    scsi::AspiCmd writer(0, 0, 0);
    std::uint8_t buffer[16] = {};
    std::uint8_t cdb[10] = {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_TRUE(writer.Start(1, 0x08, 16, buffer, cdb, 10));
    EXPECT_EQ(writer.Poll(), 1);
    release = true;
    std::int16_t state = 1;
    for (int i = 0; i < 5000 && state == 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state = writer.Poll();
    }
    EXPECT_EQ(state, 0);
    EXPECT_EQ(buffer[15], 0x5A);
}

TEST(SgIoProvider, EmptyTreeListsNoAdapter) {
    fs::path root = kiln::test::makeTempDir("sys");
    FakeSystem system;
    auto provider = std::make_shared<scsi::SgIoProvider>(root, "/dev", &system);
    EXPECT_EQ(provider->GetASPI32SupportInfo(), 0x0100u);
}

}  // namespace

namespace {

// The manual check on a machine with a drive (never run by default): lists the CD/DVD/BD drives
// the SG_IO provider finds, their INQUIRY text and driver number, and the TOC of an inserted disc.
TEST(SgIoProviderOnThisMachine, DISABLED_RealDrivesAnswerInquiryAndToc) {
    scsi::AspiManager::Instance().BindProvider(std::make_shared<scsi::SgIoProvider>(), true);
    scsi::ScsiManager manager;
    ASSERT_TRUE(manager.Init(false)) << manager.GetText();
    for (std::uint16_t adapter = 0; adapter < manager.GetAdapterCount(); ++adapter) {
        std::uint16_t targets = 0;
        char name[17] = {};
        if (!scsi::AspiManager::Instance().GetAdapterInfo(adapter, &targets, nullptr, name))
            continue;
        for (std::int16_t target = 0; target < targets; ++target) {
            scsi::ScsiCdDevice drive(&manager);
            if (!drive.Open(static_cast<std::int16_t>(adapter), target) || (drive.GetInquiryData()[0] & 0x1F) != 5)
                continue;
            std::printf("[%d:%d] %s: \"%s\" driver %d\n", adapter, target, name, drive.VendorProduct().c_str(),
                        drive.GetDriverNumber());
            scsi::TrackList list;
            if (!drive.ReadTrackList(list, nullptr)) {
                std::printf("  no table of contents: %s\n", drive.GetErrorText().c_str());
                continue;
            }
            for (int i = 0; i < list.count; ++i)
                std::printf("  track %d kind %d start %d length %d\n", list.Entry(i).number, list.Entry(i).kind,
                            scsi::MsfToLba(list.Entry(i).start), scsi::MsfToFrames(list.Entry(i).length));
        }
    }
    scsi::AspiManager::Instance().Clear();
    scsi::AspiManager::Instance().BindProvider(nullptr, false);
}

}  // namespace
