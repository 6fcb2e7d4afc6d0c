// Format commands, long waits, TOC and information reads, features and medium identification.
#include "DriverTestSupport.h"
#include "scsi/devices/ByteOrder.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/Features.h"
#include "scsi/drivers/FormatCommands.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/TocCommands.h"
#include "scsi/drivers/Waits.h"
#include "scsi/transport/EngineHost.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace scsitest;

namespace {

std::vector<double> g_progress;
void RecordProgress(std::uint32_t, double percent) { g_progress.push_back(percent); }

std::vector<std::string> g_debug;
void RecordDebug(const std::string& line) { g_debug.push_back(line); }

TEST(FormatCommands, FormatUnitListAndTimeouts) {
    ScriptedDriver driver;
    const std::uint8_t descriptor[8] = {0, 0x23, 0x05, 0x40, 0x26 << 2, 0, 0, 0};
    EXPECT_TRUE(scsi::FormatUnit(driver.get(), descriptor, true));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x04, 0x11, 0, 0, 0, 0}));
    EXPECT_EQ(driver.Last().dataOut, Bytes({0, 0x82, 0, 8, 0, 0x23, 0x05, 0x40, 0x98, 0, 0, 0}));
    EXPECT_EQ((driver.bus.provider->timeouts[{0, 0}]), 480u);
    EXPECT_TRUE(scsi::FormatUnitWithCode(driver.get(), descriptor, 0, false));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x04, 0x10, 0, 0, 0, 0}));
    EXPECT_EQ(driver.Last().dataOut[1], 0x80);
    EXPECT_EQ((driver.bus.provider->timeouts[{0, 0}]), 3600u);

    std::vector<std::uint8_t> reply(20, 0);
    reply[3] = 16;
    driver.target->QueueData(reply);
    driver.target->QueueData(reply);
    std::vector<std::uint8_t> capacities;
    ASSERT_TRUE(scsi::ReadFormatCapacities(driver.get(), &capacities));
    EXPECT_EQ(capacities.size(), 20u);
    EXPECT_EQ(driver.Last().cdb, Bytes({0x23, 0, 0, 0, 0, 0, 0, 0, 20, 0}));
    driver.target->QueueSense(0x02, 0x3A, 0x00);
    EXPECT_FALSE(scsi::ReadFormatCapacities(driver.get(), &capacities));
    EXPECT_TRUE(capacities.empty());
}

TEST(Waits, LongOperationReportsProgressAndFinishes) {
    scsisim::FakeClock clock;
    SimulatedDriver driver(scsisim::profile::CdRw);
    driver.target->SetLongOperationPolls(4);
    g_progress.clear();
    EXPECT_TRUE(scsi::MMCBlank(driver.get(), 1, 10, RecordProgress, 7));
    EXPECT_EQ(driver.target->BlankCount(), 1);
    ASSERT_GE(g_progress.size(), 3u);
    EXPECT_DOUBLE_EQ(g_progress[0], 25.0);
    EXPECT_DOUBLE_EQ(g_progress[1], 50.0);
    EXPECT_EQ(driver->device->GetTimeout(0x00), 240u);

    // A format in progress: 02h/04h/04h with progress, then ready.
    scsisim::FakeClock again;
    SimulatedDriver format(scsisim::profile::DvdPlusRw);
    format.target->SetFormatted(false);
    format.target->SetLongOperationPolls(2);
    const std::uint8_t descriptor[8] = {0, 0, 0, 0, 0x26 << 2, 0, 0, 0};
    g_progress.clear();
    EXPECT_TRUE(scsi::FormatAndWait(format.get(), descriptor, 30, RecordProgress, 0));
    EXPECT_TRUE(format.target->Formatted());
    EXPECT_DOUBLE_EQ(g_progress.front(), 50.0);
}

TEST(Waits, LongOperationEndsWithoutADiscOrAtItsLimit) {
    scsisim::FakeClock clock;
    ScriptedDriver driver;
    driver.target->QueueSense(0x02, 0x3A, 0x00);
    scsi::SenseInfo ended;
    EXPECT_EQ(scsi::WaitForLongOperation(driver.get(), 60000, nullptr, 0, &ended), -94);
    EXPECT_EQ(ended.Key, 2);
    EXPECT_EQ(ended.Asc, 0x3A);

    driver.target->fallback = scsisim::ScriptedReply::Sense(0x02, 0x04, 0x01);
    std::int64_t before = clock.NowMs();
    EXPECT_EQ(scsi::WaitForLongOperation(driver.get(), 60000, nullptr, 0, &ended), -108);
    EXPECT_GT(clock.NowMs() - before, 60000);
    EXPECT_LT(clock.NowMs() - before, 62000);
    EXPECT_EQ(ended.Key, 0);
    EXPECT_EQ(driver->device->GetTimeout(0x00), 240u);
    // Progress from REQUEST SENSE when the failing command carried none.
    driver.target->fallback = {};
    driver.target->QueueSense(0x02, 0x04, 0x07);
    g_progress.clear();
    std::vector<std::uint8_t> requestSense(18, 0);
    requestSense[0] = 0x70;
    requestSense[2] = 0x02;
    requestSense[12] = 0x04;
    requestSense[15] = 0x80;
    requestSense[16] = 0x40;
    driver.target->QueueData(requestSense);
    EXPECT_EQ(scsi::WaitForLongOperation(driver.get(), 60000, RecordProgress, 0, nullptr), 0);
    ASSERT_EQ(g_progress.size(), 1u);
    EXPECT_DOUBLE_EQ(g_progress[0], 25.0);
}

TEST(Waits, CommandWaitAcceptsListedSenseOnly) {
    scsisim::FakeClock clock;
    ScriptedDriver driver;
    const scsi::AcceptedSense list[1] = {{5, 0x24, 0x00, 0}};
    for (int ascq : {0x00, 0x01}) {
        driver.target->QueueSense(0x05, 0x24, static_cast<std::uint8_t>(ascq));
        driver->device->SetAsync();
        std::uint8_t cdb[10] = {0x35};
        driver->device->Exec(10, cdb, 0, scsi::direction::None);
        std::size_t posted = driver.host().posted.size();
        int result = scsi::WaitForCommand(driver.get(), clock.CalendarSeconds(), 10, list, 1);
        EXPECT_EQ(result, ascq == 0 ? 0 : 1);
        EXPECT_EQ(driver.host().posted.size() > posted, ascq != 0);
    }
    driver.bus.provider->deferExecutes = true;
    driver->device->SetAsync();
    std::uint8_t cdb[10] = {0x35};
    driver->device->Exec(10, cdb, 0, scsi::direction::None);
    EXPECT_EQ(scsi::WaitForCommand(driver.get(), clock.CalendarSeconds(), 3, list, 1), 1);
    EXPECT_GE(clock.slept, 3000);
    driver.bus.provider->RunDeferred();
    EXPECT_EQ(scsi::WaitForCommand(driver.get(), clock.CalendarSeconds(), 3, list, 1), 2);
}

TEST(Waits, DiscInformationRetriesAndSessionStates) {
    scsisim::FakeClock clock;
    ScriptedDriver driver;
    driver.target->fallback = scsisim::ScriptedReply::Sense(0x02, 0x04, 0x01);
    std::size_t posted = driver.host().TextsAt(59).size();
    EXPECT_FALSE(scsi::ReadDiscInfoRetry(driver.get(), 4));
    EXPECT_EQ(driver.target->commands.size(), 4u);
    // Each failed attempt posts its block and its report.
    EXPECT_EQ(driver.host().TextsAt(59).size() - posted, 8u);

    driver.target->commands.clear();
    std::vector<std::uint8_t> incomplete(34, 0), damaged(34, 0);
    incomplete[2] = 0x04;
    damaged[2] = 0x08;
    driver.target->fallback = {};
    driver.target->QueueData(incomplete);
    driver.target->QueueData(damaged);
    EXPECT_FALSE(scsi::WaitForDiscStatus(driver.get(), 360000));
    EXPECT_EQ(driver.target->commands.size(), 2u);
    std::vector<std::uint8_t> complete(34, 0);
    complete[2] = 0x0E;
    driver.target->QueueData(complete);
    EXPECT_TRUE(scsi::WaitForDiscStatus(driver.get(), 360000));
    EXPECT_FALSE(scsi::WaitForDiscStatus(driver.get(), 0));
}

TEST(TocReads, LengthsAreNegotiatedInTwoSteps) {
    ScriptedDriver driver;
    std::vector<std::uint8_t> header = Bytes({0, 2 + 11 * 13 + 3, 1, 1});
    std::vector<std::uint8_t> full(4 + 11 * 13, 0);
    std::memcpy(full.data(), header.data(), 4);
    driver.target->QueueData(header);
    driver.target->QueueData(full);
    std::vector<std::uint8_t> toc;
    std::int32_t count = 0;
    ASSERT_TRUE(scsi::MMCReadFullToc(driver.get(), &toc, &count));
    EXPECT_EQ(count, 13);
    EXPECT_EQ(toc.size(), 147u);
    EXPECT_EQ(driver.target->commands[0].cdb, Bytes({0x43, 0x02, 0x02, 0, 0, 0, 1, 0, 4, 0}));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x43, 0x02, 0x02, 0, 0, 0, 1, 0, 147, 0}));
    // Three TOC-data traces at id 67: block, header, descriptors.
    EXPECT_EQ(driver.host().TextsAt(67).size(), 3u);

    driver.target->commands.clear();
    driver.target->QueueData(Bytes({0, 2, 1, 1}));
    ASSERT_TRUE(scsi::MMCReadToc(driver.get(), &toc, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(toc.size(), 4u);
    EXPECT_EQ(driver.target->commands.size(), 1u);

    g_debug.clear();
    scsi::SetDebugOutput(RecordDebug);
    driver.target->QueueData(Bytes({0, 0, 0, 0}));
    EXPECT_FALSE(scsi::MMCReadPma(driver.get(), &toc, &count));
    scsi::SetDebugOutput(nullptr);
    EXPECT_EQ(g_debug.back(), "MMCTocPmaAtip 10\n");
    EXPECT_TRUE(toc.empty());

    std::vector<std::uint8_t> packs;
    driver.target->QueueData(Bytes({0, 2, 0, 0}));
    std::size_t reports = driver.host().TextsAt(59).size();
    EXPECT_EQ(scsi::MMCReadCDText(driver.get(), &packs, &count), 0);
    EXPECT_EQ(driver.host().TextsAt(59).size(), reports);
    std::vector<std::uint8_t> text(4 + 18 * 2, 0x41);
    text[0] = 0;
    text[1] = 38;
    driver.target->QueueData(Bytes({0, 38, 0, 0}));
    driver.target->QueueData(text);
    EXPECT_EQ(scsi::MMCReadCDText(driver.get(), &packs, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(packs.size(), 36u);
}

TEST(TocReads, EntriesTrackAndStructureInformation) {
    std::vector<std::uint8_t> descriptors = Bytes({0, 0x14, 1, 0, 0, 0, 2, 0,    // 00:02:00 = LBA 0
                                                   0, 0x10, 2, 0, 0, 1, 0, 0}); // 01:00:00 = LBA 4350
    EXPECT_EQ(scsi::FindTocEntry(descriptors.data(), 16, -5), descriptors.data());
    EXPECT_EQ(scsi::FindTocEntry(descriptors.data(), 16, 100), descriptors.data());
    EXPECT_EQ(scsi::FindTocEntry(descriptors.data(), 16, 99999), descriptors.data() + 8);
    EXPECT_EQ(scsi::FindTocEntry(descriptors.data(), 4, 99999), descriptors.data());

    ScriptedDriver driver;
    std::vector<std::uint8_t> reply(40, 0x77);
    reply[0] = 0;
    reply[1] = 32;
    driver.target->QueueData(reply);
    std::uint8_t record[40];
    ASSERT_TRUE(scsi::MMCReadTrackInfoFull(driver.get(), 3, 1, record));
    EXPECT_EQ(driver.target->commands.size(), 1u);
    EXPECT_EQ(driver.Last().cdb, Bytes({0x52, 0x01, 0, 0, 0, 3, 0, 0, 34, 0}));
    EXPECT_EQ(record[33], 0x77);  // data length 32: all 34 bytes are the drive's
    EXPECT_EQ(record[34], 0);
    EXPECT_EQ(record[39], 0);
    EXPECT_EQ(record[20], 0x77);

    driver.target->QueueData(Bytes({0, 6, 0, 0, 1, 2, 3, 4}));
    std::size_t posted = driver.host().posted.size();
    std::vector<std::uint8_t> structure;
    EXPECT_FALSE(scsi::MMCReadDvdStructure(driver.get(), 0, 0, 0, 0, &structure, 21, -1));
    EXPECT_EQ(driver.host().posted.size(), posted);

    std::vector<std::uint8_t> disc(34, 0xFF);
    driver.target->QueueData(disc);
    std::vector<std::uint8_t> info;
    ASSERT_TRUE(scsi::MMCReadDiscInfo(driver.get(), &info, true, true));
    EXPECT_EQ(info[9], 0);
    EXPECT_EQ(info[11], 0);
    EXPECT_EQ(info[32], 0);
    EXPECT_EQ(info[33], 0xFF);
}

TEST(TocReads, SimulatedDiscRoundTrips) {
    SimulatedDriver driver(scsisim::profile::CdRom);
    driver.target->AddSession({{20000, false, 1, 0}, {5000, true, 0, 150}}, false);
    driver.target->AddSession({{3000, false, 1, 0}}, true);
    std::vector<std::uint8_t> toc;
    std::int32_t count = 0;
    ASSERT_TRUE(scsi::MMCReadToc(driver.get(), &toc, &count));
    EXPECT_EQ(count, 4);  // three tracks and the lead-out
    EXPECT_EQ(toc[3], 3);
    EXPECT_EQ(toc[4 + 8 + 2], 2);
    EXPECT_EQ(scsi::ReadBE32(toc.data() + 4 + 8 + 4), 20150u);
    std::vector<std::uint8_t> full;
    ASSERT_TRUE(scsi::MMCReadFullToc(driver.get(), &full, &count));
    EXPECT_EQ(full[3], 2);  // last session
    std::uint8_t session[12];
    ASSERT_TRUE(scsi::MMCReadSessionInfo(driver.get(), session));
    EXPECT_EQ(session[3], 2);
    EXPECT_EQ(session[6], 3);
    std::uint32_t last = 0;
    ASSERT_TRUE(scsi::MMCReadCapacity(driver.get(), &last));
    EXPECT_EQ(last, static_cast<std::uint32_t>(driver.target->Capacity() - 1));
    std::uint8_t track[34];
    ASSERT_TRUE(scsi::MMCReadTrackInfo(driver.get(), 2, 1, track));
    EXPECT_EQ(scsi::ReadBE32(track + 8), 20150u);
    EXPECT_EQ(scsi::ReadBE32(track + 24), 5000u);
}

TEST(Features, EveryProfileGivesItsMediumIndex) {
    struct Case {
        std::uint16_t profile;
        std::int32_t index;
        const char* className;
    } cases[] = {{0x08, 0, "CD"},    {0x09, 1, "CD"},    {0x0A, 2, "CD"},   {0x12, 4, "DVD"},  {0x11, 5, "DVD"},
                 {0x1B, 6, "DVD"},   {0x14, 7, "DVD"},   {0x1A, 8, "DVD"},  {0x2B, 9, "DVD"},  {0x13, 10, "DVD"},
                 {0x15, 11, "DVD"},  {0x16, 12, "DVD"},  {0x40, 13, "BD"},  {0x41, 14, "BD"},  {0x42, 15, "BD"},
                 {0x43, 16, "BD"},   {0x50, 17, "HDDVD"}, {0x51, 18, "HDDVD"}, {0x52, 19, "HDDVD"}, {0x10, 3, "DVD"}};
    for (const Case& c : cases) {
        SimulatedDriver driver(c.profile);
        scsi::MediumInfo info;
        ASSERT_TRUE(scsi::MMCGetMediumType(driver.get(), &info));
        EXPECT_EQ(info.mediumIndex, c.index) << std::hex << c.profile;
        EXPECT_STREQ(info.className, c.className) << std::hex << c.profile;
        EXPECT_EQ(scsi::MediumIndexOfProfile(c.profile), c.index);
        EXPECT_EQ(scsi::CurrentMediumIndex(driver.get()), c.index);
    }
}

TEST(Features, HdDvdRamIsTheRewritableHdDvd) {
    SimulatedDriver hd(scsisim::profile::HdDvdRam);
    scsi::MediumInfo info;
    scsi::MMCGetMediumType(hd.get(), &info);
    EXPECT_STREQ(info.mediumName, "HDDVD-RW");
    EXPECT_EQ(info.rewritable, 1);
    EXPECT_EQ(scsi::MediumIndexOfProfile(0x0002), -1);
}

TEST(Features, DvdRomDrivesAndCdOnlyDrives) {
    {
    SimulatedDriver dvd(scsisim::profile::DvdPlusR);
    dvd.target->SetReportedProfile(0x0010);
    scsi::MediumInfo info;
    scsi::MMCGetMediumType(dvd.get(), &info);
    EXPECT_EQ(info.mediumIndex, 6);
    EXPECT_STREQ(info.mediumName, "DVD+R");
    dvd.target->SetBookType(3);
    scsi::MMCGetMediumType(dvd.get(), &info);
    EXPECT_EQ(info.mediumIndex, 10);
    EXPECT_EQ(info.rewritable, 1);
    EXPECT_EQ(scsi::MediumIndexOfBookType(3), 7);
    EXPECT_EQ(scsi::MediumIndexOfBookType(14), 9);
    EXPECT_EQ(scsi::MediumIndexOfBookType(5), -1);
    }

    scsisim::SimulatedMmcDrive::Options options;
    options.supportsGetConfiguration = false;
    auto old = std::make_shared<scsisim::SimulatedMmcDrive>(options);
    old->InsertMedium(scsisim::profile::CdRom);
    old->AddSession({{1000, false, 1, 0}}, true);
    DriverOn<scsisim::SimulatedMmcDrive> driver(old);
    scsi::MediumInfo closed;
    ASSERT_TRUE(scsi::MMCReadDiscInfo(driver.get(), &closed.discInformation, false, true));
    scsi::MMCGetMediumType(driver.get(), &closed);
    EXPECT_STREQ(closed.mediumName, "CD-ROM");
    old->InsertMedium(scsisim::profile::CdR);
    scsi::MediumInfo empty;
    scsi::MMCReadDiscInfo(driver.get(), &empty.discInformation, false, true);
    scsi::MMCGetMediumType(driver.get(), &empty);
    EXPECT_STREQ(empty.mediumName, "CD-R");
    // Every feature is absent after one failed bulk read and one failed probe.
    std::vector<std::uint8_t> feature;
    EXPECT_FALSE(scsi::GetFeature(driver.get(), 0x002D, &feature, 8));
    EXPECT_EQ(driver->features.state[0x1F], scsi::FeatureCache::Absent);
}

TEST(Features, CacheAnswersFromTheBulkReadAndAsksAboveIt) {
    SimulatedDriver driver(scsisim::profile::CdRw);
    std::vector<std::uint8_t> feature;
    ASSERT_TRUE(scsi::GetFeature(driver.get(), 0x0037, &feature, 12));
    EXPECT_EQ(scsi::ReadBE16(feature.data() + 8), 0x0037u);
    EXPECT_EQ(feature[10] & 0x01, 1);
    EXPECT_EQ(scsi::ReadBE16(feature.data() + 6), 0x000Au);
    ASSERT_TRUE(scsi::GetFeature(driver.get(), 0x0041, &feature, 8));  // the last descriptor of the reply
    std::size_t sent = driver.target->commandLog.size();
    ASSERT_TRUE(scsi::GetFeature(driver.get(), 0x0037, &feature, 12));
    EXPECT_EQ(driver.target->commandLog.size(), sent);
    scsi::GetFeature(driver.get(), 0x0120, &feature, 8);
    EXPECT_GT(driver.target->commandLog.size(), sent);
    EXPECT_EQ(scsi::ReadBE16(driver.target->commandLog.back().data() + 2), 0x0120u);
    EXPECT_TRUE(scsi::HasProfile(driver.get(), 0x0041));
}

TEST(Features, ProfileListOfACdWriter) {
    scsisim::SimulatedMmcDrive::Options options;
    options.profiles = {0x08, 0x09, 0x0A};
    auto cdOnly = std::make_shared<scsisim::SimulatedMmcDrive>(options);
    cdOnly->InsertMedium(scsisim::profile::CdR);
    DriverOn<scsisim::SimulatedMmcDrive> writer(cdOnly);
    EXPECT_TRUE(scsi::HasProfile(writer.get(), 0x000A));
    EXPECT_FALSE(scsi::HasProfile(writer.get(), 0x0050));
}

}  // namespace
