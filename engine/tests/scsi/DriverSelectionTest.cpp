// Driver selection: the model table where the last match wins, the registry override, driver names.
#include "FakeRegistry.h"
#include "ScsiTestSupport.h"
#include "scsi/devices/DriverSelection.h"
#include "scsi/devices/Registry.h"
#include "scsi/devices/ScsiBaseDevice.h"

#include <gtest/gtest.h>

using namespace scsitest;

namespace {

TEST(DriverSelection, ModelTableLastMatchWins) {
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"SONY    CD-R   CDU926S", 15},       {"SONY    CD-ROM CDU-8003", 5},       {"YAMAHA  CDR4001t", 16},
        {"YAMAHA  CDR4001", 27},              {"ACME    CDD2600 RW", 14},          {"       OME-W141", 46},
        {"       OME-W141X", 999},            {"RWD     XR-RW4424S", 44},          {"TEAC    CD-W512EB", 50},
        {"HP      CD-Writer+ 9100e", 49},     {"        CRW9624S", 25},            {"SCSI-CD ReWritable-2x2x6", 37},
        {"WAITEC  WT2036EI", 37},             {"YAMAHA  CRW4001", 29},             {"LG      CD-RW CED-8120B", 70},
        {"PLEXTOR CD-R   PX-W1210S", 57},     {"plextor cd-r   px-w1210s", 57},    {"NEC,DVD-ROM DVR1700A", 31},
        {"NEC,DVD-ROM DVR1700AX", 999},       {"HL-DT-ST DVDRAM GH24NSD1", 999},  {"", 999},
        {"MEMOREX CR-622*", 25},              {"MATSHITACD-R   CW-7502", 33},      {"IMS     CDD522/10", 22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scsi::SelectDriverFor(c.text, false), c.number) << '"' << c.text << '"';
}

TEST(DriverSelection, TrailingBlanksAreCutBeforeComparing) {
    EXPECT_EQ(scsi::SelectDriverFor("       OME-W141         ", false), 46);
    EXPECT_EQ(scsi::SelectDriverFor("PLEXTOR CD-R   PX-W1210S-extra", false), 57);
}

TEST(DriverSelection, RegistryValueNamesTheDriver) {
    FakeRegistry registry;
    std::string key = scsi::DriverKeyOf("HL-DT-ST DVDRAM GH24NSD1");
    EXPECT_EQ(key, "SOFTWARE\\Corvane\\DRIVER1\\HL-DT-ST DVDRAM GH24NSD1");
    struct Case {
        const char* value;
        int number;
    } cases[] = {
        {"jvc2010", 11}, {"TEAC", 56}, {"RICOH", 46}, {"PLEXTOR_PX_W1210S", 57}, {"IMS2000", 9},
        {"NOSUCHDRIVER", 999}, {"TEAC55S", 30},
    };
    for (const Case& c : cases) {
        registry.Set(key, "Device", c.value);
        EXPECT_EQ(scsi::SelectDriverFor("HL-DT-ST DVDRAM GH24NSD1", false), c.number) << c.value;
    }
    // An empty value names no driver: the model table decides (a Plextor stays a Plextor).
    std::string plextor = scsi::DriverKeyOf("PLEXTOR CD-R   PX-W1210S");
    registry.Set(plextor, "Device", "");
    EXPECT_EQ(scsi::SelectDriverFor("PLEXTOR CD-R   PX-W1210S", false), 57);
    // A key without a "Device" value falls back to the model table.
    registry.values.clear();
    EXPECT_EQ(scsi::SelectDriverFor("PLEXTOR CD-R   PX-W1210S", false), 57);
    EXPECT_EQ(scsi::SelectDriverFor("HL-DT-ST DVDRAM GH24NSD1", false), 999);
}

TEST(DriverSelection, OpenedDeviceGetsItsDriverNumber) {
    FakeRegistry registry;
    registry.Set(scsi::DriverKeyOf("YAMAHA  CDR400t"), "Device", "sonycdu920");
    ScriptedDevice<scsi::ScsiBaseDevice> drive("YAMAHA", "CDR400t");
    ASSERT_TRUE(drive.opened);
    EXPECT_EQ(drive.device.GetDriverNumber(), 5);
}

TEST(DriverSelection, NamesOfDriverNumbers) {
    EXPECT_EQ(scsi::DriverName(57), "PLEXTOR_PX_W1210S");
    EXPECT_EQ(scsi::DriverName(1), "YAMAHACDR100");
    EXPECT_EQ(scsi::DriverName(9), "HP4020");
    EXPECT_EQ(scsi::DriverName(73), "PHILIPS_PCRW1208");
    EXPECT_EQ(scsi::DriverName(6), "DEFAULTDRV");
    EXPECT_EQ(scsi::DriverName(10), "DEFAULTDRV");
    EXPECT_EQ(scsi::DriverName(999), "DEFAULTDRV");
    EXPECT_EQ(scsi::DriverName(-1), "");
}

}  // namespace
