// The CD device and recorder interface: command blocks sent, answers read, base behaviour of the recorder.
#include "FakeRegistry.h"
#include "ScsiTestSupport.h"
#include "SimulatedMmcDrive.h"
#include "TestHost.h"
#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/CdSector.h"
#include "scsi/devices/ProfileFile.h"
#include "scsi/devices/ScsiDevice.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace scsitest;

namespace {

struct TocTrack {
    int number;
    int control;
    std::int32_t lba;
};

// READ TOC format 0 reply: descriptors of the tracks and the lead-out (AAh).
std::vector<std::uint8_t> TocReply(const std::vector<TocTrack>& tracks, std::int32_t leadOut) {
    std::vector<std::uint8_t> reply(4, 0);
    reply[2] = static_cast<std::uint8_t>(tracks.empty() ? 0 : tracks.front().number);
    reply[3] = static_cast<std::uint8_t>(tracks.empty() ? 0 : tracks.back().number);
    auto add = [&](int number, int control, std::int32_t lba) {
        std::size_t at = reply.size();
        reply.resize(at + 8, 0);
        reply[at + 1] = static_cast<std::uint8_t>(0x10 | control);
        reply[at + 2] = static_cast<std::uint8_t>(number);
        scsi::WriteBE32(reply.data() + at + 4, static_cast<std::uint32_t>(lba));
    };
    for (const TocTrack& track : tracks)
        add(track.number, track.control, track.lba);
    add(0xAA, tracks.empty() ? 0 : tracks.back().control, leadOut);
    scsi::WriteBE16(reply.data(), static_cast<std::uint32_t>(reply.size() - 2));
    return reply;
}

TEST(SpeedCodes, FactorsAndCodesBothWays) {
    EXPECT_EQ(scsi::SpeedFactorToCode(0), 99);
    EXPECT_EQ(scsi::SpeedFactorToCode(99), 99);
    EXPECT_EQ(scsi::SpeedFactorToCode(1), 0);
    EXPECT_EQ(scsi::SpeedFactorToCode(2), 1);
    EXPECT_EQ(scsi::SpeedFactorToCode(12), 12);
    EXPECT_EQ(scsi::SpeedFactorToCode(-1), -1);
    EXPECT_EQ(scsi::SpeedFactorToCode(0xFFFF), -1);
    EXPECT_EQ(scsi::SpeedFactorToCode(5), 2);
    EXPECT_EQ(scsi::SpeedCodeToFactor(0), 2);
    EXPECT_EQ(scsi::SpeedCodeToFactor(2), 4);
    EXPECT_EQ(scsi::SpeedCodeToFactor(6), 6);
    EXPECT_EQ(scsi::SpeedCodeToFactor(40), 40);
    EXPECT_EQ(scsi::SpeedCodeToFactor(99), 99);
    EXPECT_EQ(scsi::SpeedCodeToFactor(7), 6);
    char text[] = " A B  C ";
    scsi::RemoveBlanks(text);
    EXPECT_STREQ(text, "ABC");
    scsi::RemoveBlanks(static_cast<char*>(nullptr));
}

TEST(ScsiCdDevice, SpeedBlockSizeAndTrayCommands) {
    ScriptedDevice<scsi::ScsiCdDevice> drive("TOSHIBA", "DVD-ROM SD-M1712");
    ASSERT_TRUE(drive.opened);
    EXPECT_TRUE(drive.device.SetSpeed(-1));
    EXPECT_TRUE(drive.target->commands.empty());
    EXPECT_TRUE(drive.device.SetSpeed(8));
    EXPECT_EQ(drive.Last().cdb, Bytes({0xBB, 0, 0x05, 0x88, 0x05, 0x88, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(drive.device.SetSpeed(99));
    EXPECT_EQ(drive.Last().cdb, Bytes({0xBB, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));

    drive.target->commands.clear();
    drive.target->QueueSense(0x05, 0x26, 0x00);
    EXPECT_TRUE(drive.device.SetBlockSize(2048));
    ASSERT_EQ(drive.target->commands.size(), 2u);
    EXPECT_EQ(drive.target->commands[0].cdb, Bytes({0x15, 0x10, 0, 0, 12, 0}));
    EXPECT_EQ(drive.target->commands[0].dataOut, Bytes({0, 0, 0, 8, 0x00, 0, 0, 0, 0, 0, 0x08, 0x00}));
    EXPECT_EQ(drive.target->commands[1].dataOut, Bytes({0, 0, 0, 8, 0x83, 0, 0, 0, 0, 0, 0x08, 0x00}));

    EXPECT_TRUE(drive.device.AllowMediumRemoval(false));
    EXPECT_EQ(drive.Last().cdb, Bytes({0x1E, 0, 0, 0, 1, 0}));
    EXPECT_EQ(drive.device.Eject(), 0);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x1B, 0, 0, 0, 2, 0}));
    EXPECT_EQ(drive.device.LoadTray(), 0);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x1B, 0, 0, 0, 3, 0}));
    EXPECT_EQ(drive.device.GetCapacity(), 330000);
    EXPECT_EQ(drive.device.GetSpeedList(), std::vector<int>{1});
}

TEST(ScsiCdDevice, BlockSizeDensityByDrive) {
    struct Case {
        std::uint16_t size;
        const char* vendor;
        std::uint8_t density;
    } cases[] = {{2352, "PIONEER", 0x04}, {2352, "TOSHIBA", 0x82}, {2336, "PIONEER", 0xC1},
                 {2336, "TOSHIBA", 0x83}, {2324, "PIONEER", 0x82}, {512, "PIONEER", 0x00}};
    for (const Case& c : cases) {
        ScriptedDevice<scsi::ScsiCdDevice> drive(c.vendor, "CD-ROM");
        drive.target->QueueSense(0x05, 0x26, 0x00);
        drive.device.SetBlockSize(c.size);
        ASSERT_EQ(drive.target->commands.size(), 2u);
        EXPECT_EQ(drive.Last().dataOut[4], c.density) << c.size << c.vendor;
        EXPECT_EQ(scsi::ReadBE24(drive.Last().dataOut.data() + 9), c.size);
    }
}

TEST(ScsiCdDevice, TocTrackInfoSessionsAndLastSession) {
    ScriptedDevice<scsi::ScsiCdDevice> drive;
    drive.target->QueueData(TocReply({{1, 4, 0}, {2, 0, 20000}}, 30000));
    EXPECT_EQ(drive.device.GetLastTrack(), 2);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x1C, 0}));
    EXPECT_EQ(drive.Last().length, 796u);

    drive.target->QueueData(TocReply({{1, 4, 0}, {2, 0, 20000}}, 30000));
    std::int32_t start = -1, length = -1;
    std::uint8_t audio = 9, data = 0;
    EXPECT_TRUE(drive.device.GetTrackInfo(2, &start, &length, &audio, &data));
    EXPECT_EQ(start, 20000);
    EXPECT_EQ(length, 10000);
    EXPECT_EQ(audio, 1);
    EXPECT_EQ(data, 0);
    drive.target->QueueData(TocReply({{1, 4, 0}}, 30000));
    EXPECT_TRUE(drive.device.GetTrackInfo(1, &start, &length, &audio, &data));
    EXPECT_EQ(audio, 0);
    EXPECT_EQ(data, 1);
    drive.target->QueueData(TocReply({{1, 4, 0}}, 30000));
    EXPECT_FALSE(drive.device.GetTrackInfo(3, &start, &length, &audio, &data));
    // A reply whose length runs past the buffer is read only as far as the buffer goes.
    std::vector<std::uint8_t> lying = TocReply({{1, 4, 0}}, 30000);
    lying[0] = 0xFF;
    drive.target->QueueData(lying);
    EXPECT_FALSE(drive.device.GetTrackInfo(7, &start, &length, &audio, &data));

    drive.target->QueueData(Bytes({0, 10, 1, 3, 0, 0x14, 5, 0, 0, 0, 0x80, 0}));
    EXPECT_EQ(drive.device.GetSessionCount(), 3);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x43, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x40}));
    drive.target->QueueData(Bytes({0, 10, 1, 2, 0, 0x14, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(drive.device.GetSessionCount(), 1);

    drive.target->commands.clear();
    drive.target->QueueSense(0x05, 0x24, 0x00);
    drive.target->QueueData(Bytes({0, 10, 1, 2, 0, 0x14, 0, 0, 0, 0, 0, 0}));
    drive.target->QueueData(Bytes({0, 10, 1, 2, 0, 0x14, 3, 0, 0, 0, 0x40, 0x10}));
    std::int32_t address = 0;
    EXPECT_EQ(drive.device.GetLastSessionStart(&address), 3);
    EXPECT_EQ(address, 0x4010);
    ASSERT_EQ(drive.target->commands.size(), 3u);
    EXPECT_EQ(drive.target->commands[0].cdb, Bytes({0x43, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0}));
    EXPECT_EQ(drive.target->commands[1].cdb, Bytes({0x43, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x40}));
    EXPECT_EQ(drive.target->commands[2].cdb, Bytes({0x43, 0, 0, 0, 0, 0, 1, 0, 0xFF, 0x40}));
}

TEST(ScsiCdDevice, TrackListKindsAgainstTheSimulatedDrive) {
    struct Case {
        std::vector<scsisim::SimulatedMmcDrive::TrackSpec> tracks;
        std::int16_t discKind;
    } cases[] = {
        {{{20000, false, 1, 0}, {10000, true, 0, 150}}, 2},
        {{{20000, true, 0, 0}, {10000, true, 0, 150}}, 0},
        {{{20000, false, 1, 0}, {10000, false, 1, 150}}, 3},
        {{{20000, false, 1, 0}}, 1},
    };
    for (const Case& c : cases) {
        SimulatedBus bus;
        auto sim = std::make_shared<scsisim::SimulatedMmcDrive>();
        sim->InsertMedium(scsisim::profile::CdRom);
        sim->AddSession(c.tracks, true);
        bus.Attach(0, sim);
        ASSERT_TRUE(bus.Init());
        scsi::ScsiCdDevice device(&bus.manager);
        ASSERT_TRUE(device.Open(0, 0));
        scsi::TrackList list;
        std::vector<int> progress;
        ASSERT_TRUE(device.ReadTrackList(list, [&](int p) { progress.push_back(p); }));
        EXPECT_EQ(list.discKind, c.discKind);
        ASSERT_EQ(list.count, static_cast<int>(c.tracks.size()));
        EXPECT_EQ(progress.back(), 100);
        EXPECT_EQ(list.sessionCount, 1);
        // Track 1 starts at 00:02:00; its length is the TOC length less 152 and less the next pregap.
        EXPECT_EQ(scsi::MsfToLba(list.Entry(0).start), 0);
        if (c.tracks.size() == 2) {
            std::int32_t pregap = c.tracks[0].audio && c.tracks[1].audio ? 0 : 150;
            std::int32_t tocLength = sim->Tracks()[1].start - sim->Tracks()[0].start;
            EXPECT_EQ(scsi::MsfToFrames(list.Entry(0).length), tocLength - 152 - pregap);
            EXPECT_EQ(scsi::MsfToFrames(list.Entry(1).pregap), pregap);
        }
    }
}

TEST(ScsiCdDevice, VolumeLabelFromTheFirstDescriptor) {
    ScriptedDevice<scsi::ScsiCdDevice> drive;
    drive.target->QueueData({});  // block size
    std::vector<std::uint8_t> empty(2048, 0);
    std::vector<std::uint8_t> primary(2048, 0);
    primary[0] = 1;
    std::memcpy(primary.data() + 8, "CD-RTOS CD-BRIDGE", 17);
    std::memcpy(primary.data() + 40, "MY_DISC                         ", 32);
    drive.target->QueueData(empty);    // first probe read
    drive.target->QueueData(empty);    // block 16
    drive.target->QueueData(primary);  // block 17
    std::uint8_t bridge = 0;
    char label[64] = {};
    ASSERT_TRUE(drive.device.ReadVolumeLabel(100, &bridge, label, sizeof label));
    EXPECT_EQ(bridge, 1);
    EXPECT_EQ(std::string(label).substr(0, 7), "MY_DISC");
    EXPECT_EQ(std::strlen(label), 31u);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x28, 0, 0, 0, 0, 117, 0, 0, 1, 0}));
    char small[8];
    drive.target->QueueData({});
    drive.target->QueueData(primary);
    drive.target->QueueData(primary);
    ASSERT_TRUE(drive.device.ReadVolumeLabel(0, nullptr, small, sizeof small));
    EXPECT_STREQ(small, "MY_DISC");
}

// The CD device as a reader class configures it.
struct CdDeviceWithCdda : scsi::ScsiCdDevice {
    using ScsiCdDevice::ScsiCdDevice;
    void SetCdda(std::uint8_t command, std::uint8_t swap) {
        m_cddaCommand = command;
        m_byteSwap = swap;
    }
};

TEST(ScsiCdDevice, AudioReadFormsOfTheCdDevice) {
    struct Case {
        std::uint8_t command;
        std::vector<std::uint8_t> cdb;
    } cases[] = {
        {0x08, Bytes({0x08, 0x01, 0x02, 0x03, 2, 0})},
        {0x28, Bytes({0x28, 0, 0, 0x01, 0x02, 0x03, 0, 0, 2, 0})},
        {0xBE, Bytes({0xBE, 0, 0, 0x01, 0x02, 0x03, 0, 0, 2, 0, 0, 0})},
        {0xD4, Bytes({0xD4, 0, 0, 0x01, 0x02, 0x03, 0, 0, 2, 0})},
        {0xD8, Bytes({0xD8, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0, 2, 0, 0})},
    };
    for (const Case& c : cases) {
        ScriptedDevice<CdDeviceWithCdda> drive;
        drive.device.SetCdda(c.command, 0);
        drive.target->QueueSense(0x01, 0x17, 0x00);  // recovered: counts as read
        EXPECT_EQ(drive.device.ReadCDDA(0x010203, 2, 0), 0) << int(c.command);
        EXPECT_EQ(drive.Last().cdb, c.cdb) << int(c.command);
        EXPECT_EQ(drive.Last().length, 2u * 2352);
    }
    ScriptedDevice<CdDeviceWithCdda> none;
    EXPECT_EQ(none.device.ReadCDDA(0, 1, 0), 0);
    EXPECT_TRUE(none.target->commands.empty());

    ScriptedDevice<CdDeviceWithCdda> swapped;
    swapped.device.SetCdda(0x28, 1);
    swapped.target->QueueData(Bytes({1, 2, 3, 4}));
    EXPECT_EQ(swapped.device.ReadCDDA(0, 1, 0), 0);
    EXPECT_EQ(swapped.device.TransferBuffer()[0], 2);
    EXPECT_EQ(swapped.device.TransferBuffer()[1], 1);
    swapped.target->QueueSense(0x03, 0x11, 0x00);
    EXPECT_EQ(swapped.device.ReadCDDA(0, 1, 0), -1);
}

TEST(ScsiDevice, ReaderEntryChoosesTheAudioFormAndIsWrittenBackWhenMissing) {
    // No READER entry: "0;0" goes into the user's copy of the message file.
    {
        ScriptedDevice<scsi::ScsiDevice> drive("ACME", "WRITER 52X");
        ASSERT_TRUE(drive.opened);
        EXPECT_EQ(drive.device.ReaderCddaCommand(), 0);
        EXPECT_EQ(scsi::ProfileRead(scsi::MessageFile(), "READER", "ACMEWRITER52X"), "0;0");
        EXPECT_EQ(drive.device.ReadCDDA(0, 1, 0), 0);
        EXPECT_EQ(drive.device.GetErrorText(), "Read CDDA not supported");
        EXPECT_TRUE(drive.target->commands.empty());
    }
    struct Case {
        const char* entry;
        std::vector<std::uint8_t> cdb;
    } cases[] = {
        {"8;1", Bytes({0x08, 0x01, 0x02, 0x03, 2, 0})},
        {"40;0", Bytes({0x28, 0, 0, 0x01, 0x02, 0x03, 0, 0, 2, 0})},
        {"212;0", Bytes({0xD4, 0, 0x01, 0x02, 0x03, 0, 0, 0, 0, 2})},
        {"190;0", Bytes({0xD8, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0, 2, 0, 0})},
    };
    for (const Case& c : cases) {
        scsi::ProfileWriteText(scsi::MessageFile(), "READER", "ACMEWRITER52X", c.entry);
        ScriptedDevice<scsi::ScsiDevice> drive("ACME", "WRITER 52X");
        drive.target->QueueData(Bytes({0x11, 0x22}));
        EXPECT_EQ(drive.device.ReadCDDA(0x010203, 2, 0), 0) << c.entry;
        EXPECT_EQ(drive.Last().cdb, c.cdb) << c.entry;
        if (c.cdb[0] == 0x28) {
            EXPECT_EQ(drive.device.TransferBuffer()[0], 0x22);  // always swapped
        }
    }
}

TEST(ScsiDevice, SpeedListFromTheRegistry) {
    FakeRegistry registry;
    std::string key = scsi::DriverKeyOf("ACME    WRITER 52X");
    struct Case {
        const char* value;
        std::vector<int> speeds;
    } cases[] = {
        {"1", {1}}, {"2", {1, 2}}, {"4", {1, 2, 4}}, {"8", {1, 2, 4, 6, 8}}, {"6", {1, 2, 4, 6}},
        {"0", {}},  {"12", {1, 2, 4, 6, 8, 10, 12}}, {"13", {1, 2, 4, 6}},
    };
    for (const Case& c : cases) {
        registry.Set(key, "WriteSpeed", c.value);
        ScriptedDevice<scsi::ScsiDevice> drive("ACME", "WRITER 52X");
        drive.target->QueueData(InquiryReply("ACME", "WRITER 52X"));
        EXPECT_EQ(drive.device.GetSpeedList(), c.speeds) << c.value;
        EXPECT_EQ(drive.Last().cdb, Bytes({0x12, 0, 0, 0, 44, 0}));
    }
    registry.values.clear();
    ScriptedDevice<scsi::ScsiDevice> drive("ACME", "WRITER 52X");
    drive.target->QueueData(InquiryReply("ACME", "WRITER 52X"));
    EXPECT_TRUE(drive.device.GetSpeedList().empty());
}

TEST(ScsiDevice, ConfigurationFromModeSenseAndBlockLengthToModeSelect) {
    ScriptedDevice<scsi::ScsiDevice> drive;
    std::vector<std::uint8_t> sense(255, 0);
    sense[1] = 0xC6;  // bits 7, 6, 2 set, 5 clear, form 2 (-2)
    sense[9] = 0x00;
    sense[10] = 0x09;
    sense[11] = 0x30;
    drive.target->QueueData(sense);
    scsi::WriteConfig config;
    ASSERT_EQ(drive.device.GetConfig(0, &config), 0);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x1A, 0, 0x01, 0, 0xFF, 0}));
    EXPECT_EQ(config.blockSize, 2352);
    EXPECT_EQ(config.speedCode, -1);
    EXPECT_EQ(config.mediumBit7, 1);
    EXPECT_EQ(config.mediumBit6, 1);
    EXPECT_EQ(config.trackFlagA, 1);
    EXPECT_EQ(config.mediumNotBit5, 1);
    EXPECT_EQ(config.sectorForm, -2);
    EXPECT_EQ(config.pauseSeconds, 2);
    // Unit attention still answers with the data; another failure does not.
    drive.target->QueueSense(0x06, 0x28, 0x00);
    EXPECT_EQ(drive.device.GetConfig(0, &config), 0);
    drive.target->QueueSense(0x02, 0x3A, 0x00);
    EXPECT_EQ(drive.device.GetConfig(0, &config), -1);

    config.blockSize = 2048;
    drive.target->commands.clear();
    EXPECT_EQ(drive.device.SetConfig(config, 0), 0);
    ASSERT_EQ(drive.target->commands.size(), 2u);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x15, 0x10, 0, 0, 12, 0}));
    EXPECT_EQ(drive.Last().dataOut, Bytes({0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0x08, 0x00}));
}

TEST(ScsiDevice, SelectTrackAndFirstWritableAddress) {
    ScriptedDevice<scsi::ScsiDevice> drive;
    drive.target->QueueSense(0x08, 0x00, 0x00);  // blank disc
    drive.target->QueueSense(0x08, 0x00, 0x00);
    EXPECT_EQ(drive.device.FirstWriteAdress(0, 0, 0, 0), -150);
    drive.target->QueueData(TocReply({{1, 4, 0}}, 20000));
    drive.target->QueueData(TocReply({{1, 4, 0}}, 20000));
    EXPECT_EQ(drive.device.FirstWriteAdress(0, 0, 0, 0), 31250);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x43, 0, 0, 0, 0, 0, 1, 0x03, 0x1C, 0}));
    // Two tracks: the second's descriptor is found by its number whatever the reply starts with.
    drive.target->QueueData(TocReply({{1, 4, 0}, {2, 0, 20000}}, 30000));
    drive.target->QueueData(TocReply({{2, 0, 20000}}, 30000));
    EXPECT_EQ(drive.device.FirstWriteAdress(0, 0, 0, 0), 30000 + 11250);
    EXPECT_EQ(drive.device.TrackRecordStart(), 20000);
    EXPECT_EQ(drive.device.TrackRecordLength(), 10000);
    EXPECT_EQ(drive.device.TrackRecord()[11] & 0x0F, 15);
    EXPECT_EQ(drive.device.TrackRecord()[1], 2);
    drive.target->QueueSense(0x02, 0x3A, 0x00);
    EXPECT_EQ(drive.device.FirstWriteAdress(0, 0, 0, 0), -1);

    // Free blocks: 333000 less the first writable address, 0 for a blank disc.
    drive.target->QueueData(TocReply({{1, 4, 0}}, 20000));
    drive.target->QueueData(TocReply({{1, 4, 0}}, 20000));
    EXPECT_EQ(drive.device.GetFreeBlocks(), 333000 - 31250);
    drive.target->QueueSense(0x08, 0x00, 0x00);
    drive.target->QueueSense(0x08, 0x00, 0x00);
    EXPECT_EQ(drive.device.GetFreeBlocks(), 0);
}

TEST(ScsiDevice, SessionTocIsRebuiltForTheListedDrivers) {
    ScriptedDevice<scsi::ScsiDevice> drive("SONY", "CD-R   CDU920S");  // driver 15: kept as sent
    std::vector<std::uint8_t> session = Bytes({0, 10, 1, 2, 0, 0x14, 3, 0, 0, 0, 0x50, 0});
    drive.target->QueueData(session);
    EXPECT_EQ(drive.device.ReadTocFormat(0x40, 0), 0);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x1C, 0x40}));
    EXPECT_EQ(drive.device.SessionToc()[6], 3);

    ScriptedDevice<scsi::ScsiDevice> teac("TEAC", "CD-R55S");  // driver 30: rebuilt
    ASSERT_EQ(teac.device.GetDriverNumber(), 30);
    teac.target->QueueData(session);
    EXPECT_EQ(teac.device.ReadTocFormat(0x40, 0), 0);
    const std::uint8_t* area = teac.device.SessionToc();
    EXPECT_EQ(area[2], 2);
    EXPECT_EQ(area[3], 3);
    EXPECT_EQ(area[4], 1);                  // descriptor 1
    EXPECT_EQ(area[4 + 8 + 0], 2);          // descriptor 2: the last session
    EXPECT_EQ(area[4 + 8 + 2], 3);
    EXPECT_EQ(scsi::ReadBE32(area + 4 + 8 + 4), 0x5000u);
    EXPECT_EQ(area[4 + 8 * 98], 99);        // the area holds 99 descriptors

    teac.target->QueueSense(0x05, 0x24, 0x00);
    EXPECT_EQ(teac.device.ReadTocFormat(0, 0), 0);
    EXPECT_EQ(teac.device.StandardToc()[3], 0);
}

TEST(ScsiDevice, UnsupportedBaseOperationsSayWhy) {
    ScriptedDevice<scsi::ScsiDevice> drive("PLEXTOR", "CD-R   PX-W1210S");
    EXPECT_EQ(drive.device.WriteTrack(0, 1, 1, 0, 0, 100, 0, 0, 1), -1);
    EXPECT_EQ(drive.device.GetErrorText(), "This drive does not support the operation.");
    EXPECT_EQ(drive.device.Write_1(0, 1, 0, 2048), -1);
    EXPECT_EQ(drive.device.FlushCache(1, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(drive.device.Fixation(0, 0, 0, 0), -1);
    EXPECT_FALSE(drive.device.EraseDisc());
    EXPECT_FALSE(drive.device.CanErase());
    scsi::TrackList list;
    EXPECT_EQ(drive.device.PrepareDAO(list, 0), 0);
    EXPECT_EQ(drive.device.GetErrorText(), "DAO not supported");
    EXPECT_TRUE(drive.target->commands.empty());
}

TEST(ScsiDevice, WriteCommandsOfTheUnknownAndYamahaDrivers) {
    ScriptedDevice<scsi::ScsiDevice> unknown("NOBODY", "KNOWS");
    ASSERT_EQ(unknown.device.GetDriverNumber(), 999);
    EXPECT_EQ(unknown.device.WriteTrack(4, 3, 1, 7, 0x20, 100, 0, 0, 1), 0);
    EXPECT_EQ(unknown.Last().cdb, Bytes({0xE6, 0, 0, 0, 0, 0, 0x26, 0, 0, 7}));

    ScriptedDevice<scsi::ScsiDevice> yamaha("YAMAHA", "CDR400");
    ASSERT_EQ(yamaha.device.GetDriverNumber(), 16);
    scsisim::FakeClock clock;
    yamaha.target->QueueSense(0x02, 0x04, 0x08);
    EXPECT_EQ(yamaha.device.Write_1(0x1234, 2, 0, 2048), 0);
    ASSERT_EQ(yamaha.target->commands.size(), 2u);
    EXPECT_EQ(yamaha.Last().cdb, Bytes({0x2A, 0, 0, 0, 0x12, 0x34, 0, 0, 2, 0}));
    EXPECT_EQ(yamaha.Last().length, 4096u);
}

TEST(ScsiDevice, SectorsOf2324BytesArePacked) {
    ScriptedDevice<scsi::ScsiDevice> drive;
    std::vector<std::uint8_t> raw(2 * 2336, 0);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 2324; ++i)
            raw[static_cast<std::size_t>(s * 2336 + 8 + i)] = static_cast<std::uint8_t>(s + 1);
    drive.target->QueueData(raw);
    EXPECT_EQ(drive.device.ReadSectors(10, 2, 2324), 0);
    EXPECT_EQ(drive.Last().length, 2u * 2336);
    const std::uint8_t* data = drive.device.TransferBuffer();
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[2323], 1);
    EXPECT_EQ(data[2324], 2);
    EXPECT_EQ(data[2 * 2324 - 1], 2);
}

TEST(ScsiDevice, PregapMeasuredThroughTheSubChannel) {
    scsisim::FakeClock clock;
    SimulatedBus bus;
    auto sim = std::make_shared<scsisim::SimulatedMmcDrive>();
    sim->InsertMedium(scsisim::profile::CdRom);
    sim->AddSession({{10000, true, 0, 0}, {5000, true, 0, 150}}, true);
    bus.Attach(0, sim);
    ASSERT_TRUE(bus.Init());
    scsi::ScsiDevice device(&bus.manager);
    ASSERT_TRUE(device.Open(0, 0));
    std::int32_t pregap = -1;
    EXPECT_TRUE(device.MeasurePregap(0, &pregap));
    EXPECT_EQ(pregap, 150);
    EXPECT_TRUE(device.MeasurePregap(10150, &pregap));
    // Play starts 250 blocks before the track and the position moves a second (75 blocks) a poll:
    // the first position inside the pre-gap is 10050.
    EXPECT_EQ(pregap, 10150 - 10050 + 1);
    EXPECT_FALSE(sim->commandLog.empty());
    EXPECT_EQ(sim->commandLog.back()[0], 0x4B);
    sim->InjectSense(0x45, 0x05, 0x64, 0x00);
    EXPECT_TRUE(device.MeasurePregap(10150, &pregap));
    EXPECT_EQ(pregap, 0);
}

TEST(ScsiDevice, EncodedSectorsAreScrambledRawSectors) {
    SimulatedBus bus;
    scsi::ScsiDevice device(&bus.manager);
    scsi::TrackEntry mode1;
    mode1.kind = 1;
    std::vector<std::uint8_t> sector(2352, 0x33);
    device.EncodeSector(mode1, 0, sector.data());
    scsi::ScrambleSector(sector.data());
    EXPECT_EQ(sector[15], 1);
    EXPECT_EQ(sector[13], 0x02);
    std::vector<std::uint8_t> reference(2352, 0x33);
    scsi::BuildSectorHeader(reference.data(), 0, 1);
    scsi::EncodeMode1(reference.data());
    EXPECT_EQ(sector, reference);

    scsi::TrackEntry audio;
    audio.kind = 15;
    std::vector<std::uint8_t> samples(2352, 0x44);
    device.EncodeSector(audio, 0, samples.data());
    EXPECT_EQ(samples, std::vector<std::uint8_t>(2352, 0x44));

    scsi::TrackEntry form2;
    form2.kind = 3;
    std::vector<std::uint8_t> xa(2352, 0);
    xa[18] = 0x20;
    device.EncodeSector(form2, 10, xa.data());
    scsi::ScrambleSector(xa.data());
    EXPECT_EQ(xa[15], 2);
    EXPECT_EQ(xa[2076], 0);  // no parity in form 2
}

}  // namespace
