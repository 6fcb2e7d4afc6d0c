// The device base: block-buffered files, profile files and message templates, opening a drive, Exec and its kin.
#include "ScsiTestSupport.h"
#include "TestHost.h"
#include "scsi/devices/DC_File.h"
#include "scsi/devices/FileHelpers.h"
#include "scsi/devices/MessageTemplate.h"
#include "scsi/devices/ProfileFile.h"
#include "scsi/devices/ScsiBaseDevice.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace scsitest;
namespace fs = std::filesystem;

namespace {

TEST(DcFile, WritesWholeBlocksAndEndsTheFileWhereTheDataEnds) {
    fs::path path = kiln::test::makeTempDir() / "track.bin";
    scsi::DC_File file;
    ASSERT_TRUE(file.Open(path.string(), 2048, true));
    std::vector<std::uint8_t> data(2048 + 100, 0x5A);
    ASSERT_TRUE(file.Write(data.data(), static_cast<std::uint32_t>(data.size())));
    EXPECT_EQ(fs::file_size(path), 2048u);  // only the full block is on disk so far
    EXPECT_EQ(file.Tell(), 2148);
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(fs::file_size(path), 2148u);
    EXPECT_EQ(kiln::test::readFile(path), data);
}

TEST(DcFile, ReadsPastTheEndAsZerosAndSeeksFromEveryOrigin) {
    fs::path path = kiln::test::makeTempDir() / "data.bin";
    kiln::test::writeText(path, "0123456789");
    scsi::DC_File file;
    ASSERT_TRUE(file.Open(path.string(), 4, false));
    char buffer[20];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(file.Seek(5, 0));
    ASSERT_TRUE(file.Read(buffer, 15));
    EXPECT_EQ(std::string(buffer, 5), "56789");
    for (int i = 5; i < 15; ++i)
        EXPECT_EQ(buffer[i], 0);
    EXPECT_EQ(file.Tell(), 20);
    ASSERT_TRUE(file.Seek(-3, 2));
    ASSERT_TRUE(file.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "789");
    ASSERT_TRUE(file.Seek(-5, 1));
    ASSERT_TRUE(file.Read(buffer, 1));
    EXPECT_EQ(buffer[0], '5');
    EXPECT_FALSE(file.Seek(-1, 0));
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_GT(file.GetFreeSpace(), 0u);
    // Overwriting in the middle keeps the rest of the file.
    ASSERT_TRUE(file.Seek(2, 0));
    ASSERT_TRUE(file.Write("ab", 2));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(kiln::test::readText(path), "01ab456789");
    scsi::DC_File closed;
    EXPECT_FALSE(closed.Read(buffer, 1));
    EXPECT_FALSE(closed.Write(buffer, 1));
    EXPECT_EQ(closed.Tell(), -1);
    EXPECT_EQ(closed.ReadBlock(10), nullptr);
}

TEST(DcFile, ReadBlockAndRemove) {
    fs::path path = kiln::test::makeTempDir() / "blocks.bin";
    kiln::test::writeText(path, std::string(5000, 'q'));
    scsi::DC_File file;
    ASSERT_TRUE(file.Open(path.string(), 2048, false));
    const std::uint8_t* block = file.ReadBlock(4096);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[4095], 'q');
    EXPECT_EQ(file.ReadBlock(scsi::DC_File::kReadBlockSize + 1), nullptr);
    EXPECT_TRUE(file.Remove());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(file.IsOpen());
}

TEST(ProfileFile, UserCopyOverShippedCopyWithWindowsLookupRules) {
    fs::path data = kiln::test::makeTempDir("data");
    fs::path user = kiln::test::makeTempDir("user");
    scsi::SetProfileDirectories(data, user);
    kiln::test::writeText(data / "MSG" / "TEST.MSG", "; comment\n[Alpha]\nKey = shipped value \nOther=\"quoted\"\n"
                                                     "[Beta]\nkey=beta\n");
    scsi::ProfileFile file = scsi::ProfilePath("MSG\\TEST", ".MSG");
    EXPECT_EQ(file.shipped, data / "MSG" / "TEST.MSG");
    EXPECT_EQ(file.user, user / "MSG" / "TEST.MSG");
    EXPECT_EQ(scsi::ProfileRead(file, "alpha", "KEY"), "shipped value");
    EXPECT_EQ(scsi::ProfileRead(file, "Alpha", "Other"), "quoted");
    EXPECT_EQ(scsi::ProfileRead(file, "Alpha", "missing"), "");
    EXPECT_EQ(scsi::ProfileRead(file, nullptr, "Key"), "");
    ASSERT_TRUE(scsi::ProfileWriteText(file, "Alpha", "Key", "line one\nline two"));
    EXPECT_EQ(scsi::ProfileRead(file, "Alpha", "Key"), "line one#line two");
    scsi::ProfileEntry entry(file, "Gamma", "Count");
    entry.WriteInt(-42);
    EXPECT_EQ(entry.Read(), "-42");
    entry.WriteText("7");
    EXPECT_EQ(entry.Read(), "7");
    // The shipped copy is never written.
    EXPECT_EQ(kiln::test::readText(data / "MSG" / "TEST.MSG").find("line one"), std::string::npos);
    EXPECT_EQ(scsi::ProfilePath("SETTINGS").user.extension(), ".INI");
    scsi::SetProfileDirectories({}, {});
}

TEST(MessageTemplate, FillsConversionsAndNeverTrustsTheTemplate) {
    EXPECT_EQ(scsi::FillTemplate("%ld blocks written.", {42LL}), "42 blocks written.");
    EXPECT_EQ(scsi::FillTemplate("Not enough space for %s: %ld KB needed, %ld KB available.",
                                 {std::string("/tmp/a.wav"), 10LL, 5LL}),
              "Not enough space for /tmp/a.wav: 10 KB needed, 5 KB available.");
    EXPECT_EQ(scsi::FillTemplate("%s %s %s %n", {1LL}), "1 %s %s %n");
    EXPECT_EQ(scsi::FillTemplate("%08X|%-4d|%%|%c", {255LL, 7LL, 65LL}), "000000FF|7   |%|A");
    EXPECT_EQ(scsi::FillTemplate("%d", {std::string("text")}), "text");
    EXPECT_EQ(scsi::FillTemplate("%I32d and %I64u", {3LL, 4LL}), "3 and 4");
    EXPECT_EQ(scsi::FillTemplate("trailing %", {}), "trailing %");
}

TEST(FileHelpers, InquiryLogFileFactsAndCurrentFolder) {
    fs::path folder = kiln::test::makeTempDir("cwd");
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    scsi::WriteInquiryLog("%s", "PLEXTOR CD-R   PX-W1210S");
    EXPECT_EQ(kiln::test::readText(folder / "devicelist_cdr.txt"), "PLEXTOR CD-R   PX-W1210S\n");
    EXPECT_EQ(scsi::CurrentDirectory(), fs::canonical(folder).string());
    fs::current_path(previous);

    bool directory = true, hidden = true, archive = true;
    std::uint64_t size = 0;
    vexa::EngineTime time;
    ASSERT_TRUE(scsi::FileInfo((folder / "devicelist_cdr.txt").string(), &directory, &size, &time, &hidden,
                               &archive));
    EXPECT_FALSE(directory);
    EXPECT_EQ(size, 25u);
    EXPECT_FALSE(hidden);
    EXPECT_GT(vexa::unixSecondsOf(time), 1600000000);
    EXPECT_FALSE(scsi::FileInfo("", &directory, &size, &time, &hidden, &archive));
    EXPECT_FALSE(scsi::FileInfo((folder / "missing").string(), &directory, &size, &time, &hidden, &archive));
    EXPECT_GT(scsi::FreeBytesOf((folder / "not" / "yet").string()), 0u);
}

TEST(ScsiBaseDevice, OpenReadsInquiryAndCutsVendorProduct) {
    ScriptedDevice<scsi::ScsiBaseDevice> drive("PLEXTOR", "CD-R   PX-W1210S");
    ASSERT_TRUE(drive.opened);
    EXPECT_EQ(drive.device.VendorProduct(), "PLEXTOR CD-R   PX-W1210S");
    EXPECT_EQ(drive.device.GetPath(), "PLEXTOR CD-R   PX-W1210S");
    EXPECT_EQ(drive.device.GetInquiryData()[32], 0);
    EXPECT_EQ(drive.device.GetInquiryData()[36], 0);
    EXPECT_EQ(drive.device.GetDriverNumber(), 57);
    EXPECT_TRUE(drive.device.IsOpened());
}

TEST(ScsiBaseDevice, OpenOnAMissingTargetFailsQuietly) {
    SimulatedBus bus;
    bus.Attach(0, std::make_shared<scsisim::ScriptedTarget>());
    ASSERT_TRUE(bus.Init());
    scsi::ScsiBaseDevice device(&bus.manager);
    EXPECT_FALSE(device.Open(0, 3));
    EXPECT_EQ(device.GetErrorText(), "");
    scsi::ScsiBaseDevice nowhere(&bus.manager);
    EXPECT_FALSE(nowhere.Open(5, 0));
    EXPECT_EQ(nowhere.GetErrorText(), "DeviceType failed:No device attached.");
}

TEST(ScsiBaseDevice, ExecSendsTheBlockAndDescribesFailures) {
    scsisim::HostFixture host;
    ScriptedDevice<scsi::ScsiBaseDevice> drive;
    std::uint8_t unit[6] = {0x00};
    EXPECT_EQ(drive.device.Exec(6, unit, 0, scsi::direction::None), 0);
    EXPECT_EQ(drive.Last().direction, scsisim::DataDirection::None);

    drive.target->QueueSense(0x02, 0x3A, 0x01);
    EXPECT_EQ(drive.device.Exec(6, unit, 0, scsi::direction::None), -1);
    EXPECT_EQ(drive.device.GetErrorText(), "Not Ready! (OSERR:0) (support info: 00, 3a, 01 )");
    EXPECT_EQ(drive.device.GetSenseData()[12], 0x3A);
    EXPECT_EQ(host.host->TextsAt(67).back(), "Not Ready! (OSERR:0) (support info: 00, 3a, 01 )\n");

    std::uint8_t odd[8] = {0x12};
    int sent = static_cast<int>(drive.target->commands.size());
    EXPECT_EQ(drive.device.Exec(8, odd, 0, scsi::direction::None), -1);
    EXPECT_EQ(drive.device.GetErrorText(), "Wrong SCSI-Command");
    EXPECT_EQ(static_cast<int>(drive.target->commands.size()), sent);
    EXPECT_EQ(drive.device.GetSenseData()[12], 0);

    // A transfer the buffer cannot hold is refused instead of overrunning it.
    std::uint8_t read[10] = {0x28};
    EXPECT_EQ(drive.device.Exec(10, read, scsi::ScsiBaseDevice::kTransferBufferSize + 1, scsi::direction::In), -1);
    EXPECT_EQ(static_cast<int>(drive.target->commands.size()), sent);
}

TEST(ScsiBaseDevice, ExecWithoutChannelIsNotAllocated) {
    SimulatedBus bus;
    scsi::ScsiBaseDevice device(&bus.manager);
    std::uint8_t unit[6] = {0x00};
    EXPECT_EQ(device.Exec(6, unit, 0, scsi::direction::None), -1);
    EXPECT_EQ(device.GetErrorText(), "Not allocated");
    EXPECT_EQ(device.PollAsync(), -1);
}

TEST(ScsiBaseDevice, ExecRetryRepeatsBecomingReadyWithPausesUntilTheTimeout) {
    scsisim::FakeClock clock;
    ScriptedDevice<scsi::ScsiBaseDevice> drive;
    std::uint8_t unit[6] = {0x00};
    drive.target->fallback = scsisim::ScriptedReply::Sense(0x02, 0x04, 0x01);
    EXPECT_EQ(drive.device.ExecRetry(6, unit, 0, scsi::direction::None), -1);
    EXPECT_GE(clock.slept, 240000);
    EXPECT_LT(clock.slept, 241000);
    std::size_t attempts = drive.target->commands.size();
    EXPECT_EQ(attempts, static_cast<std::size_t>(240000 / scsi::ScsiBaseDevice::kRetryPauseMs));

    // Success after two becoming-ready answers.
    drive.target->commands.clear();
    drive.target->fallback = {};
    drive.target->QueueSense(0x06, 0x28, 0x00);
    drive.target->QueueSense(0x02, 0x04, 0x04);
    EXPECT_EQ(drive.device.ExecRetry(6, unit, 0, scsi::direction::None), 0);
    EXPECT_EQ(drive.target->commands.size(), 3u);

    // An illegal request never clears: one attempt only, even with a listed ASC.
    drive.target->commands.clear();
    drive.target->QueueSense(0x05, 0x24, 0x00);
    EXPECT_EQ(drive.device.ExecRetry(6, unit, 0, scsi::direction::None), -1);
    EXPECT_EQ(drive.target->commands.size(), 1u);
    drive.target->commands.clear();
    drive.target->QueueSense(0x03, 0x11, 0x00);
    EXPECT_EQ(drive.device.ExecRetry(6, unit, 0, scsi::direction::None), -1);
    EXPECT_EQ(drive.target->commands.size(), 1u);
}

TEST(ScsiBaseDevice, TimeoutTableBuffersAndMessages) {
    ScriptedDevice<scsi::ScsiBaseDevice> drive;
    EXPECT_EQ(drive.device.GetTimeout(0x2A), 240u);
    EXPECT_EQ(drive.device.SetTimeout(0x2A, 30), 240u);
    std::uint8_t write[10] = {0x2A};
    drive.device.Exec(10, write, 0, scsi::direction::None);
    EXPECT_EQ((drive.bus.provider->timeouts[{0, 0}]), 60u);
    drive.device.SetAllTimeouts(9);
    EXPECT_EQ(drive.device.GetTimeout(0x00), 9u);

    std::vector<std::uint8_t> shared(4096);
    std::uint8_t sense[32] = {};
    drive.device.SetDataBuffer(shared.data(), static_cast<std::uint32_t>(shared.size()));
    drive.device.SetSenseBuffer(sense);
    drive.target->QueueData({0xEE, 0xDD});
    std::uint8_t inquiry[6] = {0x12, 0, 0, 0, 2, 0};
    EXPECT_EQ(drive.device.Exec(6, inquiry, 2, scsi::direction::In), 0);
    EXPECT_EQ(shared[0], 0xEE);
    drive.target->QueueSense(0x03, 0x11, 0x05);
    drive.device.Exec(6, inquiry, 2, scsi::direction::In);
    EXPECT_EQ(sense[13], 0x05);

    drive.device.SetErrorMessage("USER_BREAK");
    EXPECT_EQ(drive.device.GetErrorText(), "Cancelled by the user.");
    drive.device.SetNotSupportedMessage();
    EXPECT_EQ(drive.device.GetErrorText(), "This drive does not support the operation.");
    drive.device.SetErrorMessage("NO_SUCH_KEY");
    EXPECT_EQ(drive.device.GetErrorText(), "");
}

TEST(ScsiBaseDevice, AsynchronousCommandReportsItsSenseSection) {
    ScriptedDevice<scsi::ScsiBaseDevice> drive;
    drive.bus.provider->deferExecutes = true;
    drive.device.SetAsync();
    drive.target->QueueSense(0x02, 0x04, 0x08);
    std::uint8_t write[10] = {0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(drive.device.Exec(10, write, 2048, scsi::direction::Out), 0);
    EXPECT_EQ(drive.device.PollAsync(), 1);
    drive.bus.provider->RunDeferred();
    EXPECT_EQ(drive.device.PollAsync(), -1);
    EXPECT_EQ(drive.device.GetErrorText(),
              "SCSI I/O: Error\n\nNot Ready!\nThe drive is not ready.\n(Support Info: 2a, 04, 08 )");
    // The asynchronous flag covered one command only.
    drive.bus.provider->deferExecutes = false;
    std::uint8_t unit[6] = {0x00};
    EXPECT_EQ(drive.device.Exec(6, unit, 0, scsi::direction::None), 0);
    EXPECT_EQ(drive.device.PollAsync(), 0);
}

TEST(ScsiBaseDevice, SmallCommands) {
    ScriptedDevice<scsi::ScsiBaseDevice> drive;
    EXPECT_TRUE(drive.device.RezeroUnit());
    EXPECT_EQ(drive.Last().cdb, Bytes({0x01, 0, 0, 0, 0, 0}));
    drive.target->QueueSense(0x02, 0x3A, 0x00);
    EXPECT_EQ(drive.device.TestUnitReady(), -1);
    EXPECT_EQ(drive.Last().cdb, Bytes({0x00, 0, 0, 0, 0, 0}));
    drive.target->QueueData(InquiryReply("SONY", "CD-R   CDU926S"));
    EXPECT_TRUE(drive.device.Inquiry());
    EXPECT_EQ(drive.Last().cdb, Bytes({0x12, 0, 0, 0, 44, 0}));
    EXPECT_EQ(drive.Last().length, 44u);
}

}  // namespace
