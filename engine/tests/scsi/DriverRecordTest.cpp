// Driver records and contexts, sense texts and reports, command execution with its trace.
#include "DriverTestSupport.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/DriverRecord.h"
#include "scsi/drivers/Sense.h"
#include "vexa/CProperties_Impl.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace scsitest;

namespace {

TEST(DriverRecords, SevenRecordsWithPaddedNamesAndTheirTables) {
    const char* names[] = {"MMCWDEF-DRV", "CW-DRV", "MMCRDEF-DRV", "MMCRWDF-DRV", "SCIRDEF-DRV", "DEF-DRV", "MMC-DVD-+RW"};
    int count = 0;
    for (const scsi::DriverRecord* const* record = scsi::AllDriverRecords(); *record; ++record, ++count) {
        EXPECT_EQ(std::strlen((*record)->name), 31u);
        EXPECT_EQ(std::string((*record)->name).substr(0, std::strlen(names[count])), names[count]);
        EXPECT_EQ(scsi::FindDriverRecord(names[count]), *record);
        EXPECT_EQ((*record)->operations.Nop, &scsi::NopOperation);
        EXPECT_NE((*record)->operations.GetLastSense, nullptr);
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(scsi::FindDriverRecord("NOPE"), nullptr);
    scsi::DriverContext context;
    scsi::BindRecord(&context, &scsi::kMmcDvdRecord);
    auto unit = [&](int m) { return context.strategies[static_cast<std::size_t>(m)].table->GetBlocksPerWriteUnit(context.strategyObjects[static_cast<std::size_t>(m)]); };
    EXPECT_EQ(unit(1), 1);
    EXPECT_EQ(unit(5), 16);
    EXPECT_EQ(unit(16), 32);
    EXPECT_EQ(unit(18), 32);
    scsi::BindRecord(&context, &scsi::kPlainRecord);
    EXPECT_EQ(context.strategies[3].table->GetBlocksPerWriteUnit, nullptr);
}

TEST(DriverContext, PropertiesSplitPerMediumWithTheLongestNameOwningAKey) {
    scsi::DriverContext context;
    scsi::BindRecord(&context, &scsi::kMmcDvdRecord);
    auto properties = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
    vexa::setInt32(properties.get(), "DVD-RWCaps_Write", 1);
    vexa::setInt32(properties.get(), "DVD-RCaps_Write", 2);
    vexa::setInt32(properties.get(), "Caps_Simulate", 3);
    vexa::setInt32(properties.get(), "DVD-ROMCaps_Read", 4);
    vexa::setInt32(properties.get(), "DVD-RW (RO)Caps_Read", 5);
    vexa::setInt32(properties.get(), "CD-RWCaps_Erase", 6);
    vexa::setInt32(properties.get(), "DVD+RCaps_Layer", 7);
    scsi::SplitProperties(&context, properties.get());
    auto value = [&](int m, const char* key) {
        std::int32_t v = -1;
        context.strategies[static_cast<std::size_t>(m)].properties->getInt32(key, &v);
        return v;
    };
    EXPECT_EQ(value(7, "Caps_Write"), 1);   // DVD-RW
    EXPECT_EQ(value(5, "Caps_Write"), 2);   // DVD-R keeps its own
    EXPECT_EQ(value(5, "WCaps_Write"), -1); // and gets no "W..." key from DVD-RW's
    EXPECT_EQ(value(1, "WCaps_Erase"), -1);
    EXPECT_EQ(value(2, "Caps_Erase"), 6);
    EXPECT_EQ(value(1, "CD-RWCaps_Erase"), 6);  // the CD media get other media's keys unchanged
    EXPECT_EQ(value(0, "DVD-RWCaps_Write"), 1);
    EXPECT_EQ(value(0, "Caps_Simulate"), 3);
    EXPECT_EQ(value(5, "Caps_Simulate"), -1);   // DVD media only through their prefix or DVD-ROM
    EXPECT_EQ(value(5, "Caps_Read"), 4);        // from DVD-ROM
    EXPECT_EQ(value(10, "Caps_Read"), 5);       // its own first
    EXPECT_EQ(value(10, "Caps_Write"), 1);      // then DVD-RW's
    EXPECT_EQ(value(9, "Caps_Layer"), 7);       // DVD+R DL from DVD+R
    EXPECT_EQ(value(13, "Caps_Read"), -1);
    EXPECT_EQ(scsi::MediumIndexOfStrategy(&context.strategies[9]), 9);
    scsi::MediumStrategy stray;
    EXPECT_EQ(scsi::MediumIndexOfStrategy(&stray), 0);
}

TEST(SenseTexts, ReportOfAFailedCommand) {
    ScriptedDriver driver;
    driver.target->QueueSense(0x05, 0x24, 0x00);
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 44, 0};
    EXPECT_FALSE(scsi::ExecuteCommand(driver.get(), 6, cdb, 44, scsi::datadir::In, -1, true));
    std::string report = scsi::ScsiErrorReportText(driver.get());
    EXPECT_EQ(report.substr(0, report.find('\n')),
              "SCSI_ERROR from [0:0]: ILLEGAL REQUEST - INVALID FIELD IN CDB(5:24/00)");
    EXPECT_EQ(report.substr(report.find('\n')), "\nDump:\n70 00 05 00 00 00 00 0A \n00 00 00 00 24 00 00 00 \n"
                                                "00 00 \n");
    auto engineString = vexa::CPtr<vexa::IString>::adopt(scsi::ScsiErrorReport(driver.get()));
    ASSERT_TRUE(engineString);
    EXPECT_EQ(std::string(engineString->text8()), report);
    // The failed command's block went to the host at id 59.
    EXPECT_EQ(driver.host().TextsAt(59).back(), "12 00 00 00 2C 00 \n");

    scsisim::ScriptedReply valid;
    valid.ok = false;
    valid.rawSense = Bytes({0xF0, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x11, 0x00});
    driver.target->Queue(valid);
    scsi::ExecuteCommand(driver.get(), 6, cdb, 44, scsi::datadir::In, -1, false);
    EXPECT_NE(scsi::ScsiErrorReportText(driver.get()).find("MEDIUM ERROR - UNRECOVERED READ ERROR(3:11/00)"),
              std::string::npos);
    scsisim::ScriptedReply odd;
    odd.ok = false;
    odd.rawSense = Bytes({0x00, 0x11, 0x22});
    driver.target->Queue(odd);
    scsi::ExecuteCommand(driver.get(), 6, cdb, 44, scsi::datadir::In, -1, false);
    EXPECT_EQ(scsi::ScsiErrorReportText(driver.get()),
              "SCSI_ERROR from [0:0]: UNKNOWN RESPONSE\nDump:\n00 11 22 00 00 00 00 00 \n");
}

TEST(SenseTexts, KeysCodesResultsAndProgress) {
    EXPECT_STREQ(scsi::SenseKeyText(12), "UNKNOWN");
    EXPECT_STREQ(scsi::SenseKeyText(9), "VENDOR SPECIFIC");
    EXPECT_STREQ(scsi::AscAscqText(0x40, 0x85), "UNKNOWN");
    EXPECT_STREQ(scsi::AscAscqText(0x80, 0x00), "UNKNOWN");
    EXPECT_STREQ(scsi::AscAscqText(0x20, 0x05), "Obsolete");
    EXPECT_STREQ(scsi::AscAscqText(0x04, 0x02), "LOGICAL UNIT NOT READY, INITIALIZING CMD. REQUIRED");
    EXPECT_STREQ(scsi::AscAscqText(0x47, 0x03), "INFORMATION UNIT iuCRC ERROR DETECTED");
    EXPECT_STREQ(scsi::AscAscqText(0x5D, 0xFF), "FAILURE PREDICTION THRESHOLD EXCEEDED (FALSE)");
    EXPECT_STREQ(scsi::AscAscqText(0x73, 0x06), "RMA/PMA IS ALMOST FULL");
    EXPECT_STREQ(scsi::AscAscqText(0x5D, 0x3C), "DATA CHANNEL IMPENDING FAILURE DRIVE CALIBRATION RETRY COUNT");
    EXPECT_STREQ(scsi::AscAscqText(0x42, 0x00), "POWER-ON OR SELF-TEST FAILURE (SHOULD USE 40 NN)");
    struct Case {
        int asc, ascq, result;
    } cases[] = {{0x00, 0x00, 0},    {0x00, 0x16, -90}, {0x00, 0x17, -91}, {0x00, 0x1C, -90}, {0x04, 0x09, -90},
                 {0x04, 0x0A, -91},  {0x3A, 0x01, -89}, {0x3A, 0x05, -91}, {0x24, 0x00, -91}};
    for (const Case& c : cases)
        EXPECT_EQ(scsi::SenseToResult({2, c.asc, c.ascq, -1}), c.result) << c.asc << "/" << c.ascq;
    std::uint8_t fixed[32] = {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x04};
    EXPECT_EQ(scsi::DecodeSense(fixed).Progress, -1);
    fixed[15] = 0x80;
    fixed[16] = 0x80;
    EXPECT_EQ(scsi::DecodeSense(fixed).Progress, 32768);
    std::uint8_t descriptor[32] = {0x72, 0x06, 0x28, 0x00};
    scsi::SenseInfo info = scsi::DecodeSense(descriptor);
    EXPECT_EQ(info.Key, 6);
    EXPECT_EQ(info.Asc, 0x28);
    EXPECT_EQ(info.Progress, -1);
    std::uint8_t ten[10] = {0x28, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(scsi::HexDumpText(ten, 10, 8), "28 01 02 03 04 05 06 07 \n08 09 \n");
    EXPECT_EQ(scsi::HexDumpText(ten, 10, 10), "28 01 02 03 04 05 06 07 08 09 \n");
}

TEST(SenseTexts, SenseMessageCarriesThePlaceholders) {
    ScriptedDriver driver;
    driver.target->QueueSense(0x02, 0x3A, 0x01);
    std::uint8_t cdb[6] = {0x00};
    scsi::ExecuteCommand(driver.get(), 6, cdb, 0, scsi::datadir::None, -1, false);
    scsi::ReportSense(driver.get());
    const scsisim::PostedMessage& message = driver.host().posted.back();
    EXPECT_EQ(message.id, -89);
    EXPECT_EQ(message.category, 0);
    EXPECT_EQ(message.level, 1);
    EXPECT_EQ(std::get<std::int64_t>(message.values.at("%_SENSEKEY%")), 2);
    EXPECT_EQ(std::get<std::int64_t>(message.values.at("%_ASC%")), 0x3A);
    EXPECT_EQ(std::get<std::string>(message.values.at("%_MESSAGE%")), "NOT READY: MEDIUM NOT PRESENT - TRAY CLOSED");
    EXPECT_EQ(message.types.at("%_MESSAGE%"), 4);
    std::size_t posted = driver.host().posted.size();
    driver.host().masked.insert(-89);
    scsi::ReportSense(driver.get());
    EXPECT_EQ(driver.host().posted.size(), posted);
    driver.context.host.reset();
    scsi::ReportSense(driver.get());
}

TEST(CommandExecution, TimeoutIsSwappedForOneCommandAndTracesFollowTheFlag) {
    ScriptedDriver driver;
    std::uint8_t cdb[10] = {0x35};
    ASSERT_EQ(scsi::GetCommandTimeout(driver.get(), 0x35), 240u);
    EXPECT_TRUE(scsi::ExecuteCommand(driver.get(), 10, cdb, 0, scsi::datadir::None, 30, true));
    EXPECT_EQ((driver.bus.provider->timeouts[{0, 0}]), 60u);
    EXPECT_EQ(scsi::GetCommandTimeout(driver.get(), 0x35), 240u);
    driver.target->QueueSense(0x03, 0x0C, 0x00);
    EXPECT_FALSE(scsi::ExecuteCommand(driver.get(), 10, cdb, 0, scsi::datadir::None, 45, true));
    EXPECT_EQ(scsi::GetCommandTimeout(driver.get(), 0x35), 240u);
    EXPECT_TRUE(scsi::ExecuteCommand(driver.get(), 10, cdb, 0, scsi::datadir::None, 0, true));
    EXPECT_TRUE(scsi::ExecuteCommand(driver.get(), 10, cdb, 0, scsi::datadir::None, -1, true));
    EXPECT_EQ((driver.bus.provider->timeouts[{0, 0}]), 480u);

    std::size_t posted = driver.host().TextsAt(59).size();
    driver.target->QueueSense(0x03, 0x0C, 0x00);
    EXPECT_FALSE(scsi::ExecuteCommand(driver.get(), 10, cdb, 0, scsi::datadir::None, -1, false));
    EXPECT_EQ(driver.host().TextsAt(59).size(), posted);

    scsisim::ScriptedReply os = scsisim::ScriptedReply::Sense(0, 0, 0);
    os.osError = 5;
    driver.target->Queue(os);
    EXPECT_FALSE(scsi::ExecuteCommand(driver.get(), 10, cdb, 0, scsi::datadir::None, -1, true));
    EXPECT_EQ(driver.host().TextsAt(59).back(), "OSError:5.\n");

    scsi::SetCommandTimeout(driver.get(), 0x2A, 99);
    EXPECT_EQ(driver->device->GetTimeout(0x2A), 99u);
    EXPECT_EQ(driver->reader->GetTimeout(0x2A), 99u);

    std::uint8_t inquiry[44];
    driver.target->QueueData(InquiryReply("ACME", "WRITER"));
    ASSERT_TRUE(scsi::MMCInquiry(driver.get(), inquiry));
    EXPECT_EQ(driver.Last().cdb, Bytes({0x12, 0, 0, 0, 0x2C, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(inquiry + 8), 4), "ACME");
    driver.target->QueueSense(0x02, 0x3A, 0x00);
    EXPECT_FALSE(scsi::MMCUnitReady(driver.get()));
    EXPECT_NE(driver.host().TextsAt(59).back().find("MEDIUM NOT PRESENT"), std::string::npos);
}

}  // namespace

namespace {

TEST(EngineHostTrace, NothingWithoutAnEngineAndNothingWhenMasked) {
    scsi::SetEngineGlobal(nullptr);
    scsi::TracePrintf("lost %d", 1);
    {
        scsisim::HostFixture host;
        scsi::TracePrintf("found %s", std::string(5000, 'x').c_str());
        ASSERT_EQ(host.host->TextsAt(67).size(), 1u);
        EXPECT_EQ(host.host->TextsAt(67)[0].size(), 6u + 5000 + 1);
        EXPECT_EQ(host.host->posted[0].category, 19);
        EXPECT_EQ(host.host->posted[0].level, 4);
        host.host->masked.insert(67);
        scsi::TracePrintf("masked");
        EXPECT_EQ(host.host->posted.size(), 1u);
    }
    scsi::TracePrintf("after");
}

TEST(InjectedErrors, ReachTheCallerAsResultCodeAndText) {
    struct Case {
        std::uint8_t key, asc, ascq;
        int progress;
        std::int32_t result;
        const char* text;
    } cases[] = {
        {0x02, 0x04, 0x01, -1, -90, "NOT READY - LOGICAL UNIT IS IN PROCESS OF BECOMING READY(2:04/01)"},
        {0x06, 0x28, 0x00, -1, -91, "UNIT ATTENTION - NOT READY TO READY CHANGE, MEDIUM MAY HAVE CHANGED(6:28/00)"},
        {0x02, 0x04, 0x07, 16384, -90, "NOT READY - LOGICAL UNIT NOT READY, OPERATION IN PROGRESS(2:04/07)"},
        {0x03, 0x0C, 0x00, -1, -91, "MEDIUM ERROR - WRITE ERROR(3:0C/00)"},
        {0x02, 0x3A, 0x00, -1, -89, "NOT READY - MEDIUM NOT PRESENT(2:3A/00)"},
    };
    for (const Case& c : cases) {
        SimulatedDriver driver(scsisim::profile::CdR);
        driver.target->InjectSense(0x2A, c.key, c.asc, c.ascq, 1, c.progress);
        std::uint8_t write[10] = {0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        EXPECT_FALSE(scsi::ExecuteCommand(driver.get(), 10, write, 2048, scsi::datadir::Out, -1, true));
        scsi::SenseInfo info;
        scsi::GetLastSense(driver.get(), &info);
        EXPECT_EQ(scsi::SenseToResult(info), c.result) << c.text;
        EXPECT_EQ(info.Progress, c.progress) << c.text;
        std::string report = scsi::ScsiErrorReportText(driver.get());
        EXPECT_NE(report.find(c.text), std::string::npos) << report;
        scsi::ReportSense(driver.get());
        EXPECT_EQ(driver.host().posted.back().id, c.result);
    }
}

}  // namespace
