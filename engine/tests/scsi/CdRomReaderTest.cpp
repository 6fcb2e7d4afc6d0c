// The reader class: its stream over an area, block size, speed pages, quirk profile, TOC, sessions and audio.
#include "ScsiTestSupport.h"
#include "SimulatedMmcDrive.h"
#include "TestHost.h"
#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/ProfileFile.h"
#include "scsi/devices/ScsiCDRom.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace scsitest;

namespace {

// MODE SENSE(6) reply with a block descriptor and the given pages.
std::vector<std::uint8_t> ModeSense6(std::uint32_t blockLength, std::uint8_t mediumType,
                                     const std::vector<std::vector<std::uint8_t>>& pages) {
    std::vector<std::uint8_t> reply(12, 0);
    reply[1] = mediumType;
    reply[3] = 8;
    scsi::WriteBE24(reply.data() + 9, blockLength);
    for (const auto& page : pages)
        reply.insert(reply.end(), page.begin(), page.end());
    reply[0] = static_cast<std::uint8_t>(reply.size() - 1);
    reply.resize(255, 0);
    return reply;
}

struct ReaderOnSim {
    ReaderOnSim() {
        sim = std::make_shared<scsisim::SimulatedMmcDrive>();
        sim->InsertMedium(scsisim::profile::CdRom);
        bus.Attach(0, sim);
        bus.Init();
    }
    bool Open() { return reader.Open(0, 0); }
    SimulatedBus bus;
    std::shared_ptr<scsisim::SimulatedMmcDrive> sim;
    scsi::ScsiCDRom reader{&bus.manager};
};

TEST(CdRomReader, StreamOverAnAreaSeeksAndRefusesReadsPastTheEnd) {
    ReaderOnSim drive;
    drive.sim->AddSession({{100, false, 1, 0}}, true);
    for (int block = 0; block < 100; ++block)
        drive.sim->SetBlockData(block, std::vector<std::uint8_t>(2048, static_cast<std::uint8_t>(block)));
    ASSERT_TRUE(drive.Open());
    scsi::ScsiCDRom& reader = drive.reader;
    std::vector<std::uint8_t> buffer(4 * 2048, 0xEE);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.ReadData(buffer.data(), 2048));
    ASSERT_TRUE(reader.OpenArea(1, 90, 10, 2048));
    EXPECT_EQ(reader.GetSize(), 10u * 2048);
    EXPECT_EQ(reader.GetFreeSpace(), 700000000u);
    EXPECT_FALSE(reader.Seek(2049, 0));
    EXPECT_EQ(reader.Tell(), 0);
    ASSERT_TRUE(reader.Seek(6 * 2048, 0));
    std::vector<int> progress;
    reader.SetStreamProgress([&](int p) { progress.push_back(p); });
    ASSERT_TRUE(reader.ReadData(buffer.data(), 2 * 2048));
    EXPECT_EQ(buffer[0], 96);
    EXPECT_EQ(buffer[2048], 97);
    EXPECT_EQ(progress.back(), 80);
    // Two blocks remain: a read of four fails, keeps the position and sends nothing.
    std::size_t sent = drive.sim->commandLog.size();
    EXPECT_FALSE(reader.ReadData(buffer.data(), 4 * 2048));
    EXPECT_EQ(reader.GetErrorText(), "Read beyond the end of the area");
    EXPECT_EQ(reader.Position(), 98);
    EXPECT_EQ(drive.sim->commandLog.size(), sent);
    ASSERT_TRUE(reader.ReadData(buffer.data(), 2 * 2048));
    EXPECT_EQ(buffer[2048], 99);
    EXPECT_TRUE(reader.Seek(0, 2));
    EXPECT_EQ(reader.Position(), 100);
    EXPECT_FALSE(reader.ReadData(buffer.data(), 2048));
    EXPECT_EQ(reader.ReadDataBlock(2048), nullptr);
    EXPECT_TRUE(reader.Rewind());
    EXPECT_EQ(reader.Position(), 90);
    EXPECT_FALSE(reader.ReadData(buffer.data(), 1000));
    // The asynchronous form leaves the blocks in the transfer buffer once the drive is done.
    std::uint8_t* block = reader.ReadDataBlock(2048);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reader.PollAsync(), 0);
    EXPECT_EQ(block[0], 90);
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Rewind());
}

TEST(CdRomReader, BlockSizeTriesDensityZeroFirstUnlessTheProfileSaysOtherwise) {
    ScriptedDevice<scsi::ScsiCDRom> drive("TOSHIBAX", "DVD-ROM SD-M1712");
    drive.target->QueueData(ModeSense6(2048, 0, {}));
    EXPECT_TRUE(drive.device.SetBlockSize(2352));
    ASSERT_EQ(drive.target->commands.size(), 2u);
    EXPECT_EQ(drive.target->commands[0].cdb, Bytes({0x1A, 0, 0, 0, 0x14, 0}));
    EXPECT_EQ(drive.Last().cdb, Bytes({0x15, 0, 0, 0, 0x0C, 0}));
    EXPECT_EQ(drive.Last().dataOut, Bytes({0, 0, 0, 8, 0x00, 0, 0, 0, 0, 0, 0x09, 0x30}));

    drive.target->commands.clear();
    drive.target->QueueData(ModeSense6(2048, 0, {}));
    drive.target->QueueSense(0x05, 0x26, 0x00);
    EXPECT_TRUE(drive.device.SetBlockSize(2352));
    ASSERT_EQ(drive.target->commands.size(), 3u);
    EXPECT_EQ(drive.Last().dataOut[4], 0x82);  // a "TOSHIBA" vendor, whatever its eighth character

    drive.device.SetUseDensity(1);
    drive.target->commands.clear();
    drive.target->QueueData(ModeSense6(2048, 0, {}));
    EXPECT_TRUE(drive.device.SetBlockSize(2048));
    ASSERT_EQ(drive.target->commands.size(), 2u);
    EXPECT_EQ(drive.Last().dataOut[4], 0x83);

    // Block information: length, header kind and disc kind from the medium type.
    drive.target->QueueSense(0x05, 0x24, 0x00);
    drive.target->QueueData(ModeSense6(2336, 0x22, {}));
    std::int16_t length = 0, header = 0, kind = 0;
    ASSERT_TRUE(drive.device.GetBlockInfo(&length, &header, &kind));
    EXPECT_EQ(drive.Last().cdb, Bytes({0x1A, 0, 0x01, 0, 0x14, 0}));
    EXPECT_EQ(length, 2336);
    EXPECT_EQ(header, 8);
    EXPECT_EQ(kind, 3);
}

TEST(CdRomReader, SpeedFallsThroughTheVendorPages) {
    ScriptedDevice<scsi::ScsiCDRom> drive;
    EXPECT_TRUE(drive.device.SetSpeed(0));
    EXPECT_TRUE(drive.target->commands.empty());
    // SET CD SPEED refused, page 20h found with length byte 2.
    drive.target->QueueSense(0x05, 0x20, 0x00);
    drive.target->QueueData(ModeSense6(2048, 0, {{0x01, 0x06, 0, 0, 0, 0, 0, 0}, {0x20, 0x02, 0x09, 0x00}}));
    EXPECT_TRUE(drive.device.SetSpeed(2));
    EXPECT_EQ(drive.Last().cdb, Bytes({0x15, 0x10, 0, 0, 16, 0}));
    EXPECT_EQ(drive.Last().dataOut, Bytes({0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0x08, 0x00, 0x20, 0x02, 0x02, 0x00}));

    // Only page 31h: header 00 00 00 04, page byte 2 = 6 for 8x.
    drive.target->commands.clear();
    drive.target->QueueSense(0x05, 0x20, 0x00);
    drive.target->QueueData(ModeSense6(2048, 0, {{0x31, 0x02, 0x00, 0x00}}));
    drive.target->QueueData(ModeSense6(2048, 0, {{0x31, 0x02, 0x00, 0x00}}));
    drive.target->QueueData(ModeSense6(2048, 0, {{0x31, 0x02, 0x00, 0x00}}));
    EXPECT_TRUE(drive.device.SetSpeed(8));
    EXPECT_EQ(drive.Last().dataOut, Bytes({0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0x08, 0x00, 0x31, 0x02, 0x06, 0x00}));

    drive.target->QueueSense(0x05, 0x20, 0x00);
    drive.target->QueueData(ModeSense6(2048, 0, {}));
    drive.target->QueueData(ModeSense6(2048, 0, {}));
    drive.target->QueueData(ModeSense6(2048, 0, {}));
    EXPECT_FALSE(drive.device.SetSpeed(4));

    EXPECT_TRUE(drive.device.SetVolume(0x40));
    EXPECT_EQ(drive.Last().cdb, Bytes({0x15, 0x10, 0, 0, 0x14, 0}));
    EXPECT_EQ(drive.Last().dataOut, Bytes({0, 0, 0, 0, 0x0E, 0x0E, 0x04, 0, 0, 0, 0, 0, 1, 0x40, 2, 0x40, 0, 0, 0, 0}));
}

TEST(CdRomReader, ProfileIsSavedUnderTheDriveAndLoadedWhenItOpens) {
    {
        ScriptedDevice<scsi::ScsiCDRom> drive("ACME", "READER 48X");
        EXPECT_EQ(drive.device.GetAudioProblems(), 2);
        EXPECT_TRUE(drive.device.SaveProfile());
        scsi::ProfileFile file = scsi::ReaderProfileFile();
        EXPECT_EQ(scsi::ProfileRead(file, "ACME    READER 48X      ", "AUDIOPROBLEMS"), "2");
        EXPECT_EQ(scsi::ProfileRead(file, "ACME    READER 48X      ", "TYPE"), "SCSI");
        EXPECT_EQ(scsi::ProfileRead(file, "ACME    READER 48X      ", "CORRECTION"), "2");
        drive.device.SetCDDACommand(0xBE);
        drive.device.SaveProfile();
        EXPECT_EQ(scsi::ProfileRead(file, "ACME    READER 48X      ", "AUDIOPROBLEMS"), "1");
        EXPECT_EQ(scsi::ProfileRead(file, "ACME    READER 48X      ", "CDDA"), "190");
        scsi::ProfileWriteText(file, "ACME    READER 48X      ", "TOCPARM", "128");
        scsi::ProfileWriteText(file, "ACME    READER 48X      ", "TOGGLE", "1");
    }
    ScriptedDevice<scsi::ScsiCDRom> again("ACME", "READER 48X");
    EXPECT_EQ(again.device.GetCDDACommand(), 0xBE);
    EXPECT_EQ(again.device.TocParameter(), 0x80);
    EXPECT_EQ(again.device.GetByteSwapFlag(), 1);
    EXPECT_TRUE(again.device.CanReadCDDA());
}

TEST(CdRomReader, TrackListWithLabelKindsAndPregaps) {
    ReaderOnSim drive;
    drive.sim->AddSession({{3000, false, 1, 0}, {2000, true, 0, 150}, {1500, true, 0, 0}}, true);
    std::vector<std::uint8_t> descriptor(2048, 0);
    descriptor[0] = 1;
    std::memcpy(descriptor.data() + 1, "CD001", 5);
    std::memcpy(descriptor.data() + 40, "ENHANCED_CD                     ", 32);
    drive.sim->SetBlockData(16, descriptor);
    ASSERT_TRUE(drive.Open());
    // Full TOC through the format byte, as DetectTocMode would find it.
    drive.reader.SetTocSettings(2, 2, 0, 0, 0);
    scsi::TrackList list;
    std::vector<int> progress;
    ASSERT_TRUE(drive.reader.ReadToc(list, [&](int p) { progress.push_back(p); }, true));
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list.label.substr(0, 11), "ENHANCED_CD");
    EXPECT_EQ(list.discKind, 2);
    EXPECT_EQ(list.Entry(0).kind, 1);
    EXPECT_EQ(list.Entry(1).kind, 15);
    // After a data track: 150; between audio tracks without the sub-channel flag: 0.
    EXPECT_EQ(scsi::MsfToFrames(list.Entry(1).pregap), 150);
    EXPECT_EQ(scsi::MsfToFrames(list.Entry(2).pregap), 0);
    EXPECT_EQ(scsi::MsfToFrames(list.Entry(0).length), 3150 - 2 - 150);
    EXPECT_EQ(scsi::MsfToFrames(list.Entry(1).length), 2000);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(drive.sim->Volume(), 255);
    // The session pass corrects the last track's third triple from the full TOC: lead-out - start - 2.
    EXPECT_EQ(scsi::MsfToFrames(list.Entry(2).fullLength), 1500 - 2);
    EXPECT_EQ(list.Entry(2).selected, 1);
}

TEST(CdRomReader, FullTocFormForAllButTheLastTrack) {
    ReaderOnSim drive;
    drive.sim->AddSession({{3000, true, 0, 0}, {2000, true, 0, 0}}, true);
    ASSERT_TRUE(drive.Open());
    drive.reader.SetTocParameter(2);
    std::int32_t start = 0, length = 0;
    std::uint8_t audio = 0, mode = 0;
    ASSERT_TRUE(drive.reader.GetTrackInfo(1, &start, &length, &audio, &mode));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 3000);
    EXPECT_EQ(audio, 1);
    EXPECT_EQ(drive.sim->commandLog.back()[2], 0x02);
    ASSERT_TRUE(drive.reader.GetTrackInfo(2, &start, &length, &audio, &mode));
    EXPECT_EQ(drive.sim->commandLog.back()[2], 0x00);
    EXPECT_EQ(start, 3000);
    EXPECT_EQ(length, 2000);
    drive.reader.SetTocParameter(0x80);
    ASSERT_TRUE(drive.reader.GetTrackInfo(2, &start, &length, &audio, &mode));
    EXPECT_EQ(drive.sim->commandLog.back()[9], 0x80);
    EXPECT_EQ(length, 2000);
}

TEST(CdRomReader, AudioReadsForgiveWhatEachFormAllows) {
    ScriptedDevice<scsi::ScsiCDRom> drive;
    EXPECT_FALSE(drive.device.ReadCDDA(0, std::uint16_t{1}));
    EXPECT_TRUE(drive.target->commands.empty());
    struct Case {
        std::uint8_t command;
        std::vector<std::uint8_t> cdb;
    } forms[] = {
        {0x08, Bytes({0x08, 0x01, 0x02, 0x03, 2, 0})},
        {0x28, Bytes({0x28, 0, 0, 0x01, 0x02, 0x03, 0, 0, 2, 0})},
        {0xBE, Bytes({0xBE, 0x04, 0, 0x01, 0x02, 0x03, 0, 0, 2, 0xF0, 0, 0})},
        {0xD4, Bytes({0xD4, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0, 2, 0, 0})},
        {0xD8, Bytes({0xD8, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0, 2, 0, 0})},
        {0x40, Bytes({0x40, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0})},
    };
    for (const auto& form : forms) {
        drive.device.SetCDDACommand(form.command);
        EXPECT_TRUE(drive.device.ReadCDDA(0x010203, std::uint16_t{2})) << int(form.command);
        EXPECT_EQ(drive.Last().cdb, form.cdb) << int(form.command);
    }
    // A medium error passes with BEh, D4h and D8h but not with 28h.
    for (std::uint8_t command : {0xBE, 0xD4, 0xD8}) {
        drive.device.SetCDDACommand(command);
        drive.target->QueueSense(0x03, 0x11, 0x00);
        EXPECT_TRUE(drive.device.ReadCDDA(0, std::uint16_t{1})) << int(command);
    }
    drive.device.SetCDDACommand(0x28);
    drive.target->QueueSense(0x03, 0x11, 0x00);
    EXPECT_FALSE(drive.device.ReadCDDA(0, std::uint16_t{1}));
    // A recovered error with 28h is a success and is still byte-swapped.
    drive.device.SetByteSwapFlag(1);
    scsisim::ScriptedReply recovered = scsisim::ScriptedReply::Sense(0x01, 0x17, 0x00);
    recovered.dataIn = Bytes({0xA1, 0xB2});
    drive.target->Queue(recovered);
    EXPECT_TRUE(drive.device.ReadCDDA(0, std::uint16_t{1}));
    EXPECT_EQ(drive.device.TransferBuffer()[0], 0xB2);
    EXPECT_EQ(drive.device.ReadCDDA(0, std::uint16_t{1}, 0), 0);
}

TEST(CdRomReader, DetectsTheAudioCommandAndRecordsIt) {
    ReaderOnSim drive;
    drive.sim->AddSession({{1000, false, 1, 0}, {2000, true, 0, 150}}, true);
    ASSERT_TRUE(drive.Open());
    EXPECT_FALSE(drive.reader.DetectCDDACommand(1));
    EXPECT_EQ(drive.reader.GetErrorText(), "no audio track");
    // The simulated drive answers READ(10) with 2352-byte blocks after the block size was set: 28h wins
    // after 40h and 08h (READ(6) reads too, so it comes first).
    ASSERT_TRUE(drive.reader.DetectCDDACommand(2));
    EXPECT_EQ(drive.reader.GetCDDACommand(), 0x08);
    EXPECT_EQ(scsi::ProfileRead(scsi::ReaderProfileFile(), "KILNSIM", "CDDA"), "8");
}

TEST(CdRomReader, DetectTocModeFindsTheSettingsThatReproduceTheLengths) {
    ReaderOnSim drive;
    drive.sim->AddSession({{3000, true, 0, 0}, {2000, true, 0, 0}}, false);
    drive.sim->AddSession({{4000, false, 1, 0}}, true);
    ASSERT_TRUE(drive.Open());
    std::vector<std::string> texts;
    EXPECT_FALSE(drive.reader.DetectTocMode(nullptr, -1, 0, 0, 0));
    ASSERT_TRUE(drive.reader.DetectTocMode([&](const std::string& t) { texts.push_back(t); }, 1, 2000 - 2, 2,
                                           4000 - 2));
    // Byte 2 = 80h leaves the format field 0 (a plain TOC); byte 9 = 80h asks for the full TOC.
    EXPECT_EQ(drive.reader.TocPosition1(), 9);
    EXPECT_EQ(drive.reader.TocValue1(), 0x80);
    EXPECT_EQ(drive.reader.BcdFlag(), 0);
    EXPECT_EQ(texts.front(), "<--");
    EXPECT_EQ(texts.back().substr(texts.back().size() - 2), "->");
}

}  // namespace
