// Cue sheets, sector sizes, track and session commands, mode pages and write parameters, speeds.
#include "DriverTestSupport.h"
#include "scsi/devices/ByteOrder.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/ModePages.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/Speeds.h"
#include "scsi/drivers/TrackCommands.h"
#include "scsi/drivers/Waits.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace scsitest;

namespace {

struct FakeDisc : scsi::IWriteDisc {
    std::int32_t SessionCount() override { return 1; }
    bool Finalize() override { return finalize; }
    std::int32_t LastSessionNumber() override { return lastSession; }
    std::int32_t Type() override { return type; }
    bool finalize = true;
    std::int32_t lastSession = 1;
    std::int32_t type = 0;
};

struct FakeTrack : scsi::IWriteTrack {
    std::int32_t Number() override { return number; }
    std::int32_t Kind() override { return kind; }
    std::int32_t SectorType() override { return sectorType; }
    std::int32_t DataSubKind() override { return subKind; }
    std::uint8_t Control() override { return control; }
    std::int64_t StartAddress() override { return start; }
    std::int64_t Length() override { return length; }
    std::int32_t BlockSize() override { return 2352; }
    std::int64_t PregapLength() override { return pregap; }
    scsi::IWriteSession* Session() override { return session; }
    std::int32_t number = 1, kind = 3, sectorType = 0, subKind = 0;
    std::uint8_t control = 0;
    std::int64_t start = 0, length = 1000, pregap = 0;
    scsi::IWriteSession* session = nullptr;
};

struct FakeSession : scsi::IWriteSession {
    scsi::IWriteDisc* Disc() override { return &disc; }
    std::int32_t Number() override { return number; }
    std::int64_t StartAddress() override { return start; }
    std::int32_t TrackCount() override { return static_cast<std::int32_t>(tracks.size()); }
    scsi::IWriteTrack* Track(std::int32_t i) override { return &tracks.at(static_cast<std::size_t>(i)); }
    FakeDisc disc;
    std::int32_t number = 1;
    std::int64_t start = 0;
    std::vector<FakeTrack> tracks;
};

TEST(CueSheet, OneAudioTrackGivesFourEntries) {
    FakeSession session;
    session.tracks.resize(1);
    session.tracks[0].session = &session;
    std::uint8_t sheet[800];
    ScriptedDriver driver;
    std::int32_t length = scsi::BuildCueSheet(&driver->strategies[1], 0, &session, sheet, false, 0xFF, 0xFF);
    ASSERT_EQ(length, 32);
    EXPECT_EQ(std::vector<std::uint8_t>(sheet, sheet + 32),
              Bytes({0x01, 0x00, 0x00, 0x01, 0, 0x00, 0x00, 0x00,  //
                     0x01, 0x01, 0x00, 0x00, 0, 0x00, 0x00, 0x00,  //
                     0x01, 0x01, 0x01, 0x00, 0, 0x00, 0x02, 0x00,  //
                     0x01, 0xAA, 0x01, 0x01, 0, 0x00, 0x0F, 0x19}));
    EXPECT_EQ(driver.host().TextsAt(59).back().substr(0, 24), "01 00 00 01 00 00 00 00 ");
    session.tracks[0].kind = 2;
    session.tracks[0].subKind = 10;
    EXPECT_EQ(scsi::BuildCueSheet(&driver->strategies[1], 0, &session, sheet, false, 0xFF, 0xFF), 0);
    // A data track of a second session with a pre-gap; the lead-in of a plain lead-in has control 0.
    FakeSession second;
    second.number = 2;
    second.tracks.resize(1);
    second.tracks[0].kind = 1;
    second.tracks[0].control = 4;
    second.tracks[0].start = 30000;
    second.tracks[0].pregap = 150;
    length = scsi::BuildCueSheet(&driver->strategies[1], 1, &second, sheet, true, 0xFF, 0xFF);
    ASSERT_EQ(length, 32);
    EXPECT_EQ(sheet[0], 0x01);
    EXPECT_EQ(sheet[3], 0x14);
    EXPECT_EQ(sheet[8 + 3], 0x1D);
    EXPECT_EQ(sheet[8], 0x41);
    EXPECT_EQ(scsi::SaoSectorMode(2), 2);
    EXPECT_EQ(scsi::SaoSectorMode(7), 5);
}

TEST(CueSheet, SimulatedDriveTakesTheSheetAndWritesTheSession) {
    SimulatedDriver driver(scsisim::profile::CdR);
    std::vector<std::uint8_t> page = driver.target->WriteParametersPage();
    FakeSession session;
    session.tracks.resize(1);
    session.tracks[0].session = &session;
    session.tracks[0].length = 300;
    std::uint8_t* buffer = scsi::TransferBufferOf(driver.get());
    std::int32_t length = scsi::BuildCueSheet(&driver->strategies[1], 0, &session, buffer, false, 0xFF, 0xFF);
    ASSERT_EQ(length, 32);
    // Session at once first, as the write strategies set it.
    ASSERT_TRUE(scsi::ProbeWriteMode(driver.get(), 2, 0, 0, 0));
    std::uint8_t cue[10] = {0x5D};
    scsi::WriteBE24(cue + 6, 32);
    buffer = scsi::TransferBufferOf(driver.get());
    scsi::BuildCueSheet(&driver->strategies[1], 0, &session, buffer, false, 0xFF, 0xFF);
    ASSERT_TRUE(scsi::ExecuteCommand(driver.get(), 10, cue, 32, scsi::datadir::Out, -1, true));
    EXPECT_EQ(driver.target->CueSheet().size(), 32u);
    std::vector<std::uint8_t> audio(450 * 2352, 0x5A);
    for (std::int32_t at = -150; at < 300; at += 50) {
        std::memcpy(buffer, audio.data(), 50 * 2352);
        std::uint8_t write[10] = {0x2A};
        scsi::WriteBE32(write + 2, static_cast<std::uint32_t>(at));
        scsi::WriteBE16(write + 7, 50);
        ASSERT_TRUE(scsi::ExecuteCommand(driver.get(), 10, write, 50 * 2352, scsi::datadir::Out, -1, true)) << at;
    }
    ASSERT_TRUE(scsi::SyncCacheAndWait(driver.get(), 10, nullptr, 0));
    EXPECT_EQ(driver.target->DiscStatus(), 2);
    EXPECT_EQ(driver.target->StoredBlock(299)[0], 0x5A);
}

TEST(SectorSizes, ReadTypesAndFlags) {
    struct Case {
        std::int32_t kind;
        std::uint32_t flags;
        std::uint32_t size;
    } cases[] = {{10, 0xF8, 2352}, {10, 0x10, 2048}, {-3, 0x02, 2646}, {0, 0x00, 2352},  {1, 0x10, 2368},
                 {1, 0x00, 0},     {2, 0x10, 2448},  {9, 0xB0, 2352},  {11, 0x38, 2348}, {12, 0xF0, 2352},
                 {13, 0xB0, 2352}, {20, 0x1C, 2632}};
    for (const Case& c : cases) {
        scsi::ReadRequest request;
        request.sectorKind = c.kind;
        request.readFields = c.flags;
        EXPECT_EQ(scsi::ReadSectorSize(request), c.size) << c.kind << " " << c.flags;
    }
}

TEST(TrackCommands, RawExpansionClosingReservationAndOpc) {
    ScriptedDriver driver;
    driver->writeMode = 4;
    std::uint8_t* buffer = scsi::TransferBufferOf(driver.get());
    for (int i = 0; i < 3; ++i)
        std::memset(buffer + i * 2048, i + 1, 2048);
    EXPECT_EQ(scsi::ExpandToRawSectors(driver.get(), 3, 2048), 2352u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buffer[i * 2352 + 15], 0);
        EXPECT_EQ(buffer[i * 2352 + 16], i + 1);
        EXPECT_EQ(buffer[i * 2352 + 16 + 2047], i + 1);
        EXPECT_EQ(buffer[i * 2352 + 16 + 2048], 0);
    }
    driver->writeMode = 0;
    EXPECT_EQ(scsi::ExpandToRawSectors(driver.get(), 3, 2048), 2048u);

    EXPECT_TRUE(scsi::MMCCloseTrackSession(driver.get(), 1, 7, 30));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x5B, 0x00, 0x01, 0, 0, 7, 0, 0, 0, 0}));
    EXPECT_TRUE(scsi::MMCCloseTrackSessionImmediate(driver.get(), 2, 1));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x5B, 0x01, 0x02, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(scsi::MMCReserveTrack(driver.get(), 0x12345));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x53, 0, 0, 0, 0, 0, 0x01, 0x23, 0x45, 0}));
    std::uint8_t structure[6] = {0, 4, 0, 0, 0xAB, 0xCD};
    EXPECT_TRUE(scsi::MMCSendDiscStructure(driver.get(), 0x20, structure));
    EXPECT_EQ(driver.Last().cdb, Bytes({0xBF, 0, 0, 0, 0, 0, 0, 0x20, 0, 6, 0, 0}));
    EXPECT_EQ(driver.Last().dataOut, Bytes({0, 4, 0, 0, 0xAB, 0xCD}));

    std::vector<std::uint8_t> disc(34, 0);
    disc[1] = 32;
    driver.target->commands.clear();
    driver.target->QueueData(disc);
    driver.target->QueueData(disc);
    EXPECT_TRUE(scsi::PerformOpcIfNeeded(driver.get()));
    EXPECT_EQ(driver.target->commands.size(), 2u);
    EXPECT_EQ(driver.Last().cdb, Bytes({0x51, 0, 0, 0, 0, 0, 0, 0, 32, 0}));
    driver.target->QueueData(disc);
    driver.target->QueueData(disc);
    EXPECT_TRUE(scsi::PerformOpcForced(driver.get()));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x54, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));

    FakeSession session;
    session.tracks.resize(1);
    session.tracks[0].session = &session;
    EXPECT_TRUE(scsi::IsFinalSession(&session));
    EXPECT_TRUE(scsi::IsFinalSessionOfTrack(&session.tracks[0]));
    session.disc.lastSession = 2;
    EXPECT_FALSE(scsi::IsFinalSession(&session));
    session.disc.finalize = false;
    session.disc.lastSession = 1;
    EXPECT_FALSE(scsi::IsFinalSession(&session));
    EXPECT_FALSE(scsi::IsFinalSession(nullptr));
    EXPECT_FALSE(scsi::IsFinalSessionOfTrack(&session.tracks.emplace_back()));
}

TEST(TrackCommands, CloseAndWaitAgainstTheSimulatedDrive) {
    scsisim::FakeClock clock;
    SimulatedDriver driver(scsisim::profile::DvdR);
    std::vector<std::uint8_t> data(16 * 2048, 1);
    std::memcpy(scsi::TransferBufferOf(driver.get()), data.data(), data.size());
    std::uint8_t write[10] = {0x2A, 0, 0, 0, 0, 0, 0, 0, 16, 0};
    ASSERT_TRUE(scsi::ExecuteCommand(driver.get(), 10, write, 16 * 2048, scsi::datadir::Out, -1, true));
    ASSERT_TRUE(scsi::CloseAndWait(driver.get(), 1, 1, 5, nullptr, 0));
    EXPECT_TRUE(driver.target->Tracks()[0].closed);
    ASSERT_TRUE(scsi::CloseAndWait(driver.get(), 2, 1, 5, nullptr, 0));
    EXPECT_EQ(driver.target->DiscStatus(), 2);
    EXPECT_TRUE(scsi::ReadDiscInfoRetry(driver.get(), 4));
    driver.target->InjectSense(-1, 0x03, 0x0C, 0x00);
    EXPECT_FALSE(scsi::CloseAndWait(driver.get(), 2, 1, 5, nullptr, 0));
    driver.target->InjectSense(0x5B, 0x02, 0x04, 0x07);  // already busy counts as started
    EXPECT_TRUE(scsi::CloseAndWait(driver.get(), 2, 1, 5, nullptr, 0));
}

TEST(TrackCommands, FlushBetweenTheHostMessages) {
    ScriptedDriver driver;
    EXPECT_TRUE(scsi::FlushCacheWithMessages(driver.get(), nullptr, 0));
    ASSERT_GE(driver.host().posted.size(), 2u);
    EXPECT_EQ(driver.host().posted[driver.host().posted.size() - 2].id, 57);
    EXPECT_EQ(driver.host().posted.back().id, 58);
    EXPECT_EQ(driver.host().posted.back().category, 1);
    driver.host().masked.insert(57);
    std::size_t before = driver.host().posted.size();
    scsi::FlushCacheWithMessages(driver.get(), nullptr, 0);
    EXPECT_EQ(driver.host().posted.size(), before + 1);
    std::vector<std::uint8_t> disc(34, 0);
    disc[8] = 0x20;
    EXPECT_EQ(scsi::ProbeTrackDataMode(driver.get(), 0, disc.data()), 2);
    disc[8] = 0;
    EXPECT_EQ(scsi::ProbeTrackDataMode(driver.get(), 0, disc.data()), 1);
}

// MODE SENSE(10) reply: header with a block descriptor of the given length, then pages.
std::vector<std::uint8_t> ModeSense10(const std::vector<std::vector<std::uint8_t>>& pages, int descriptors = 0) {
    std::vector<std::uint8_t> reply(8 + static_cast<std::size_t>(descriptors), 0);
    reply[7] = static_cast<std::uint8_t>(descriptors);
    for (const auto& page : pages)
        reply.insert(reply.end(), page.begin(), page.end());
    scsi::WriteBE16(reply.data(), static_cast<std::uint32_t>(reply.size() - 2));
    return reply;
}

TEST(ModePages, DbdFallbackAndPageSearch) {
    ScriptedDriver driver;
    std::vector<std::uint8_t> reply = ModeSense10({{0x05, 0x02, 0x01, 0x00}});
    driver.target->QueueSense(0x05, 0x24, 0x00);
    driver.target->QueueData(reply);
    driver.target->QueueData(reply);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(scsi::MMCModeSense10(driver.get(), 0x05, -1, -1, &out));
    ASSERT_EQ(driver.target->commands.size(), 3u);
    EXPECT_EQ(driver.target->commands[0].cdb, Bytes({0x5A, 0, 0x05, 0, 0, 0, 0, 0, 8, 0}));
    EXPECT_EQ(driver.target->commands[1].cdb, Bytes({0x5A, 0x08, 0x05, 0, 0, 0, 0, 0, 8, 0}));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x5A, 0x08, 0x05, 0, 0, 0, 0, 0, 12, 0}));
    EXPECT_EQ(out, reply);

    std::vector<std::uint8_t> spf = ModeSense10({{0x1A, 0x02, 0, 0}, {0x45, 0x01, 0x00, 0x02, 0xAA, 0xBB}}, 8);
    std::size_t offset = 0, length = 0;
    ASSERT_TRUE(scsi::FindModePage(driver.get(), spf, 0x05, -1, &offset, &length));
    EXPECT_EQ(offset, 8u + 8 + 4);
    EXPECT_EQ(length, 6u);
    EXPECT_FALSE(scsi::FindModePage(driver.get(), spf, 0x05, 0, &offset, &length));
    ASSERT_TRUE(scsi::PreparePageForSelect(driver.get(), spf, 0x05, 1, false));
    EXPECT_EQ(spf[offset], 0x45);
}

TEST(ModePages, WriteModesAndPagesAgainstTheSimulatedDrive) {
    {
        // The transport serves one bus at a time: each driver lives in its own scope.
        SimulatedDriver dvd(scsisim::profile::DvdR);
        // DVD media take packet and DAO writing only: TAO and raw probes are refused.
        EXPECT_EQ(scsi::WriteModeFlags(dvd.get()), 0x2000u);
        EXPECT_EQ(dvd.host().posted.back().id, -50);
        EXPECT_EQ(dvd->writeModeFlags, 0x2000u);
    }
    SimulatedDriver cd(scsisim::profile::CdR);
    EXPECT_EQ(scsi::WriteModeFlags(cd.get()), 0xF000u);

    std::vector<std::uint8_t> caps;
    ASSERT_TRUE(scsi::ReadCapabilitiesPageAll(cd.get(), &caps));
    EXPECT_EQ(caps[0], 0x2A);
    EXPECT_EQ(scsi::ReadBE16(caps.data() + 30), 5u);
    std::vector<std::uint8_t> page05;
    ASSERT_TRUE(scsi::ReadWriteParametersPage(cd.get(), &page05));
    EXPECT_EQ(page05.size(), 56u);
    EXPECT_EQ(page05[1], 0x32);

    scsi::WriteSettings settings;
    settings.speedFactor = 16;
    settings.testWrite = 1;
    ASSERT_TRUE(scsi::ApplyWriteParameters(&cd->strategies[1], nullptr, &settings, true, true, false, false));
    std::vector<std::uint8_t> written = cd.target->WriteParametersPage();
    EXPECT_EQ(written[2], 0x01 | 0x10 | 0x40);  // track at once, test write, underrun protection
    EXPECT_EQ(scsi::ReadBE16(written.data() + 14), 150u);
    // The recorder class sets the speed through its configuration; SET CD SPEED first when asked.
    struct End : scsi::IAddressQuery {
        std::int64_t EndAddress(std::int32_t kind) override { return kind == 3 ? 300000 : 0; }
    } end;
    settings.speedFactor = 24;
    ASSERT_TRUE(scsi::ApplyWriteParameters(&cd->strategies[1], &end, &settings, false, false, true, false));
    EXPECT_EQ(cd.target->WriteSpeed(), 24u * 176);
}

TEST(ModePages, ShortPagesAreWidenedAndResetClearsThePageBody) {
    {
    ScriptedDriver driver;
    std::vector<std::uint8_t> caps(28, 0x11);
    caps[0] = 0x2A;
    caps[1] = 26;
    std::vector<std::uint8_t> reply = ModeSense10({caps});
    driver.target->QueueData(reply);
    driver.target->QueueData(reply);
    std::vector<std::uint8_t> page;
    ASSERT_TRUE(scsi::ReadCapabilitiesPageAll(driver.get(), &page));
    EXPECT_EQ(page.size(), 33u);
    EXPECT_EQ(page[1], 31);
    EXPECT_EQ(page[27], 0x11);
    EXPECT_EQ(page[28], 0);
    }

    SimulatedDriver sim(scsisim::profile::CdR);
    std::vector<std::uint8_t> filled(52, 0xFF);
    filled[0] = 0x05;
    filled[1] = 50;
    filled[2] = 0x01;
    filled[4] = 0x08;
    ASSERT_TRUE(scsi::WriteWriteParametersPage(sim.get(), filled));
    scsi::WriteSettings settings;
    settings.speedKbs = 1764;
    ASSERT_TRUE(scsi::ApplyWriteParameters(&sim->strategies[1], nullptr, &settings, false, true, false, false));
    std::vector<std::uint8_t> after = sim.target->WriteParametersPage();
    EXPECT_EQ(after[3], 0);
    EXPECT_EQ(after[49], 0);
    EXPECT_EQ(after[50], 0xFF);
    EXPECT_EQ(after[51], 0xFF);
}

TEST(Speeds, UnitsSnapsAndLists) {
    EXPECT_EQ(scsi::SpeedUnit(2), 176);
    EXPECT_EQ(scsi::SpeedUnit(7), 1385);
    EXPECT_EQ(scsi::SpeedUnit(14), 4496);
    EXPECT_EQ(scsi::SpeedUnit(19), 1385);
    EXPECT_EQ(scsi::SpeedUnit(-1), 176);
    EXPECT_DOUBLE_EQ(scsi::SnapSpeed(2, 7056), 7040);
    EXPECT_DOUBLE_EQ(scsi::SnapSpeed(2, 7100), 0);
    EXPECT_DOUBLE_EQ(scsi::SnapSpeed(14, 7100), 7100);
    EXPECT_DOUBLE_EQ(scsi::SnapSpeed(4, 1385 * 3), 1385 * 3);
    const std::int32_t* five = scsi::SpeedListForMax(5);
    EXPECT_EQ(five[0], 1);
    EXPECT_EQ(five[1], 2);
    EXPECT_EQ(five[2], 4);
    EXPECT_EQ(five[3], 0);
    EXPECT_EQ(scsi::SpeedListForMax(0)[0], 0);
    const std::int32_t* most = scsi::SpeedListForMax(100);
    int last = 0;
    while (most[last + 1])
        ++last;
    EXPECT_EQ(most[last], 78);
    EXPECT_DOUBLE_EQ(scsi::SpeedListForMaxReal(8.5)[4], 8.0);
    const std::int32_t* lists[] = {scsi::SpeedListForMax(4), scsi::SpeedListForMax(16), scsi::SpeedListForMax(0)};
    EXPECT_EQ(scsi::NearestSpeedList(lists, 14), lists[1]);
    EXPECT_DOUBLE_EQ(scsi::RoundSpeedFactor(1, 10.0, 0), 12.0);  // 10 x 1.397 + 0.07 = 14.05 -> 12
    EXPECT_DOUBLE_EQ(scsi::RoundSpeedFactor(2, 2.5, 4), 2.4);
    EXPECT_DOUBLE_EQ(scsi::RoundSpeedFactor(2, 0.5, 2), 1.0);
    std::vector<double> seen;
    static std::vector<double>* sink;
    sink = &seen;
    scsi::ScaledProgressRecord scaler{50, 0.5, 9, [](std::uint32_t, double p) { sink->push_back(p); }};
    scsi::ScaledProgress(&scaler, 40);
    scsi::ScaledProgress(&scaler, -1);
    EXPECT_EQ(seen, (std::vector<double>{70, -1}));
}

TEST(Speeds, PerformanceDescriptorsAndStreaming) {
    {
    SimulatedDriver dvd(scsisim::profile::DvdR);
    dvd.target->SetWriteSpeeds({90000, 11080, 5540});
    EXPECT_EQ(scsi::MaxWritePerformance(dvd.get()), 90000u);
    scsi::StreamingDescriptor descriptor{};
    ASSERT_TRUE(scsi::ChooseStreamingDescriptor(&dvd->strategies[5], 0, 5000, &descriptor));
    EXPECT_EQ(scsi::ReadBE32(descriptor.data() + 20), 11080u);  // 90000 is above 60x and left out
    EXPECT_EQ(scsi::ReadBE32(descriptor.data() + 24), 1000u);
    ASSERT_TRUE(scsi::ChooseStreamingDescriptor(&dvd->strategies[5], 5600, 5000, &descriptor));
    EXPECT_EQ(scsi::ReadBE32(descriptor.data() + 20), 5540u);
    scsi::WriteSettings settings;
    settings.speedKbs = 5540;
    ASSERT_TRUE(scsi::SetWriteSpeed(&dvd->strategies[5], &settings, 0, 2));
    EXPECT_EQ(dvd.target->WriteSpeed(), 5540u);
    }
    {
    SimulatedDriver cd(scsisim::profile::CdR);
    cd.target->SetWriteSpeeds({7056, 5645, 4234});
    scsi::WriteSettings settings;
    settings.speedKbs = 5600;
    ASSERT_TRUE(scsi::SetWriteSpeed(&cd->strategies[1], &settings, 0, 3));
    EXPECT_EQ(scsi::ReadBE16(cd.target->commandLog.back().data() + 4), 5645u);
    EXPECT_EQ(cd.target->commandLog.back()[0], 0xBB);
    EXPECT_DOUBLE_EQ(scsi::CurrentSpeedFactor(cd.get(), 1), 40.0);
    }
    ScriptedDriver scripted;
    std::vector<std::uint8_t> many(8, 0);
    scsi::WriteBE32(many.data(), 4 + 120 * 16);
    scripted.target->QueueData(many);
    EXPECT_EQ(scsi::MaxWritePerformance(scripted.get()), 0u);
    EXPECT_EQ(scripted.Last().cdb, Bytes({0xAC, 0x14, 0, 0, 0, 0, 0, 0, 0, 60, 0, 0}));
}

}  // namespace
