// The recorder's track flows: writing through the block ring, piece-wise writing, verifying, copying to files.
#include "ScsiTestSupport.h"
#include "SimulatedMmcDrive.h"
#include "TestHost.h"
#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/ScsiDevice.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace scsitest;
namespace fs = std::filesystem;

namespace {

// A recorder class as a per-drive family would write it for an MMC drive: track at once with
// WRITE(10), the cache flushed and the track closed at its end, the address from the track information.
class MmcRecorder : public scsi::ScsiDevice {
public:
    using ScsiDevice::ScsiDevice;
    std::vector<int> lastFlags;

    std::int16_t WriteTrack(std::uint8_t, int, int, int, int, std::uint16_t, std::int32_t, int, int) override {
        return 0;
    }
    std::int32_t FirstWriteAdress(int, int, std::int32_t, int) override {
        std::uint8_t cdb[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 48, 0};
        if (Exec(10, cdb, 48, scsi::direction::In) != 0)
            return -1;
        return static_cast<std::int32_t>(scsi::ReadBE32(TransferBuffer() + 12));
    }
    std::int16_t Write_1(std::int32_t address, std::uint16_t count, int last, std::uint16_t blockSize) override {
        lastFlags.push_back(last);
        std::uint8_t cdb[10] = {0x2A};
        scsi::WriteBE32(cdb + 2, static_cast<std::uint32_t>(address));
        scsi::WriteBE16(cdb + 7, count);
        return Exec(10, cdb, static_cast<std::uint32_t>(count) * blockSize, scsi::direction::Out);
    }
    std::int16_t FlushCache(int, int, int, std::int32_t, int, int) override {
        ++flushes;
        std::uint8_t sync[10] = {0x35};
        if (Exec(10, sync, 0, scsi::direction::None) != 0)
            return m_status;
        std::uint8_t close[10] = {0x5B, 0, 1, 0, 0, 0};
        return Exec(10, close, 0, scsi::direction::None);
    }
    int flushes = 0;
};

// A source whose reads fail.
class BrokenSource : public scsi::DC_File {
public:
    std::uint8_t* ReadBlock(std::uint32_t) override {
        m_lastError = EIO;
        return nullptr;
    }
    std::string GetPath() override { return "/media/broken.iso"; }
};

struct FlowFixture : ::testing::Test {
    SimulatedBus bus;
    std::shared_ptr<scsisim::SimulatedMmcDrive> sim = std::make_shared<scsisim::SimulatedMmcDrive>();
    std::unique_ptr<MmcRecorder> recorder;
    fs::path folder = kiln::test::makeTempDir("flows");

    void SetUp() override {
        sim->InsertMedium(scsisim::profile::CdR);
        std::vector<std::uint8_t> page = sim->WriteParametersPage();
        bus.Attach(0, sim);
        ASSERT_TRUE(bus.Init());
        recorder = std::make_unique<MmcRecorder>(&bus.manager);
        ASSERT_TRUE(recorder->Open(0, 0));
    }
    fs::path MakeFile(const std::string& name, std::size_t blocks, std::uint32_t blockSize) {
        std::vector<std::uint8_t> data(blocks * blockSize);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 7 + i / blockSize);
        kiln::test::writeFile(folder / name, data.data(), data.size());
        return folder / name;
    }
};

TEST_F(FlowFixture, WritesATrackFromAFileThroughTheRing) {
    fs::path path = MakeFile("data.iso", 100, 2048);
    scsi::DC_File source;
    ASSERT_TRUE(source.Open(path.string(), 2048, false));
    std::vector<int> progress;
    ASSERT_EQ(recorder->WriteTrackFromFile(source, 1, 2048, 1, 0, 0, 0, [&](int p) { progress.push_back(p); }), 0);
    EXPECT_EQ(recorder->GetErrorText(), "100 blocks written.");
    EXPECT_EQ(recorder->flushes, 1);
    ASSERT_GE(sim->Tracks().size(), 1u);
    EXPECT_EQ(sim->Tracks()[0].size, 100);
    EXPECT_TRUE(sim->Tracks()[0].closed);
    std::vector<std::uint8_t> expected = kiln::test::readFile(path);
    for (int block : {0, 26, 27, 99}) {
        std::vector<std::uint8_t> stored = sim->StoredBlock(block);
        EXPECT_EQ(std::memcmp(stored.data(), expected.data() + block * 2048, 2048), 0) << block;
    }
    EXPECT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 0);
    // 100 blocks in chunks of 27: four writes, the last one marked as such.
    EXPECT_EQ(recorder->lastFlags, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(FlowFixture, SourceAtItsEndIsRefusedBeforeAnyCommand) {
    fs::path path = MakeFile("small.iso", 2, 2048);
    scsi::DC_File source;
    ASSERT_TRUE(source.Open(path.string(), 2048, false));
    ASSERT_TRUE(source.SeekToEnd());
    std::size_t sent = sim->commandLog.size();
    EXPECT_EQ(recorder->WriteTrackFromFile(source, 1, 2048, 1, 0, 0, 0, nullptr), -1);
    EXPECT_EQ(recorder->GetErrorText(), "The source file cannot be read.");
    EXPECT_EQ(sim->commandLog.size(), sent);
}

TEST_F(FlowFixture, UnreadableSourceNamesItselfAndStillFlushes) {
    BrokenSource source;
    fs::path path = MakeFile("broken.iso", 10, 2048);
    ASSERT_TRUE(source.Open(path.string(), 2048, false));
    EXPECT_EQ(recorder->WriteTrackFromFile(source, 1, 2048, 1, 0, 0, 0, nullptr), -1);
    EXPECT_EQ(recorder->GetErrorText(), "Could not read from:\n/media/broken.iso\nInput/output error");
    EXPECT_EQ(recorder->flushes, 1);
}

TEST_F(FlowFixture, DriveErrorDuringTheTrackKeepsItsTextThroughTheFlush) {
    fs::path path = MakeFile("data.iso", 60, 2048);
    scsi::DC_File source;
    ASSERT_TRUE(source.Open(path.string(), 2048, false));
    sim->InjectSense(0x2A, 0x03, 0x0C, 0x00);  // write error
    EXPECT_EQ(recorder->WriteTrackFromFile(source, 1, 2048, 1, 0, 0, 0, nullptr), -1);
    EXPECT_EQ(recorder->GetErrorText(), "Medium Error! (OSERR:0) (support info: 2a, 0c, 00 )");
    EXPECT_EQ(recorder->flushes, 1);
}

TEST_F(FlowFixture, PiecewiseTrackMarksTheLastWriteUnlessAskedNotTo) {
    for (int flags : {0, 2}) {
        SetUp();
        ASSERT_TRUE(recorder->BeginTrack(20, 1, 1, 0, 0, flags, nullptr));
        std::vector<std::uint8_t> block(10 * 2048, 0x11);
        ASSERT_TRUE(recorder->Write(block.data(), static_cast<std::uint32_t>(block.size())));
        ASSERT_TRUE(recorder->Write(block.data(), static_cast<std::uint32_t>(block.size())));
        EXPECT_EQ(recorder->lastFlags, (std::vector<int>{0, flags ? 0 : 1}));
        ASSERT_TRUE(recorder->EndTrack(1, flags, 1));
        EXPECT_EQ(recorder->GetErrorText(), "20 blocks written.");
    }
    recorder->SetAbort(true);
    std::uint8_t data[2048] = {};
    EXPECT_FALSE(recorder->Write(data, 2048));
    EXPECT_EQ(recorder->GetErrorText(), "Cancelled by the user.");
}

TEST_F(FlowFixture, VerifyComparesTheTrackWithItsSource) {
    fs::path path = MakeFile("data.iso", 40, 2048);
    scsi::DC_File source;
    ASSERT_TRUE(source.Open(path.string(), 2048, false));
    ASSERT_EQ(recorder->WriteTrackFromFile(source, 1, 2048, 1, 0, 0, 0, nullptr), 0);
    recorder->FlushCache(0, 0, 0, 0, 0, 0);
    std::uint8_t close[10] = {0x5B, 0, 2};
    ASSERT_EQ(recorder->Exec(10, close, 0, scsi::direction::None), 0);

    scsi::DC_File same;
    ASSERT_TRUE(same.Open(path.string(), 2048, false));
    EXPECT_TRUE(recorder->VerifyTrack(same, 1, 2048)) << recorder->GetErrorText();

    std::vector<std::uint8_t> changed = kiln::test::readFile(path);
    changed[5 * 2048 + 3] ^= 0xFF;
    fs::path other = folder / "changed.iso";
    kiln::test::writeFile(other, changed.data(), changed.size());
    scsi::DC_File different;
    ASSERT_TRUE(different.Open(other.string(), 2048, false));
    EXPECT_FALSE(recorder->VerifyTrack(different, 1, 2048));
    EXPECT_EQ(recorder->GetErrorText(), "The track on the disc differs from its source.");

    fs::path tiny = MakeFile("tiny.iso", 4, 2048);
    scsi::DC_File four;
    ASSERT_TRUE(four.Open(tiny.string(), 2048, false));
    EXPECT_FALSE(recorder->VerifyTrack(four, 1, 2048));
    EXPECT_EQ(recorder->GetErrorText(), "The file is not valid for this track.");

    sim->InjectSense(0x28, 0x03, 0x11, 0x00, 21);
    scsi::DC_File again;
    ASSERT_TRUE(again.Open(path.string(), 2048, false));
    EXPECT_FALSE(recorder->VerifyTrack(again, 1, 2048));
    EXPECT_EQ(recorder->GetErrorText(), "The drive could not read the track back.");
}

TEST(TrackCopy, DataTrackWithAnUnreadableFirstBlockGetsZeroBlocks) {
    SimulatedBus bus;
    auto sim = std::make_shared<scsisim::SimulatedMmcDrive>();
    sim->InsertMedium(scsisim::profile::CdRom);
    sim->AddSession({{300, false, 1, 0}}, true);
    std::vector<std::uint8_t> marked(2048, 0x77);
    for (int block = 0; block < 300; ++block)
        sim->SetBlockData(block, marked);
    sim->InjectSense(0x28, 0x03, 0x11, 0x00);
    bus.Attach(0, sim);
    ASSERT_TRUE(bus.Init());
    scsi::ScsiDevice device(&bus.manager);
    ASSERT_TRUE(device.Open(0, 0));
    fs::path path = kiln::test::makeTempDir() / "copy.iso";
    scsi::DC_File file;
    ASSERT_TRUE(file.Open(path.string(), 2048, true));
    ASSERT_EQ(device.ReadTrackToFile(file, 1, 2048), 0) << device.GetErrorText();
    file.Close();
    std::vector<std::uint8_t> copy = kiln::test::readFile(path);
    ASSERT_EQ(copy.size(), 298u * 2048);
    EXPECT_EQ(copy[0], 0);
    EXPECT_EQ(copy[16 * 2048 - 1], 0);
    EXPECT_EQ(copy[16 * 2048], 0x77);
    EXPECT_EQ(copy.back(), 0x77);
    EXPECT_FALSE(sim->Prevented());
}

TEST(TrackCopy, AudioTrackBecomesAWavFileWithoutTheNextPregap) {
    scsisim::FakeClock clock;
    SimulatedBus bus;
    auto sim = std::make_shared<scsisim::SimulatedMmcDrive>();
    sim->InsertMedium(scsisim::profile::CdRom);
    sim->AddSession({{1000, true, 0, 0}, {500, true, 0, 150}}, true);
    sim->SetSubChannelStep(1);
    bus.Attach(0, sim);
    ASSERT_TRUE(bus.Init());
    scsi::ProfileWriteText(scsi::MessageFile(), "READER", "KILNSIMMMCRECORDER", "8;0");
    scsi::ScsiDevice device(&bus.manager);
    ASSERT_TRUE(device.Open(0, 0));
    fs::path path = kiln::test::makeTempDir() / "track.wav";
    scsi::DC_File file;
    ASSERT_TRUE(file.Open(path.string(), 2352, true));
    ASSERT_EQ(device.ReadTrackToFile(file, 1, 2352), 0) << device.GetErrorText();
    file.Close();
    // TOC length 1150 (the next track's pre-gap included) less 2; the pre-gap is measured from there
    // (1148) back to the first position the sub-channel reports as index 0 (1000), plus one.
    std::uint32_t total = 1150 - 2;
    std::uint32_t blocks = total - (total - 1000 + 1);
    EXPECT_EQ(fs::file_size(path), 44u + blocks * 2352u);
    std::vector<std::uint8_t> wav = kiln::test::readFile(path);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(scsi::ReadBE32(wav.data() + 40), __builtin_bswap32(blocks * 2352u));
}

TEST(TrackCopy, NotEnoughSpaceAndClosedFiles) {
    SimulatedBus bus;
    auto sim = std::make_shared<scsisim::SimulatedMmcDrive>();
    sim->InsertMedium(scsisim::profile::CdRom);
    sim->AddSession({{300, false, 1, 0}}, true);
    bus.Attach(0, sim);
    ASSERT_TRUE(bus.Init());
    scsi::ScsiDevice device(&bus.manager);
    ASSERT_TRUE(device.Open(0, 0));
    scsi::DC_File closed;
    EXPECT_EQ(device.ReadTrackToFile(closed, 1, 2048), -1);
    EXPECT_EQ(device.GetErrorText(), "The file is not valid for this track.");
}

}  // namespace
