// Record and date routines: size estimates, identifier parts, record lengths, ISO 9660 dates.
#include "fs/IsoDefinitions.h"
#include "fs/IsoRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace fs;

TEST(IsoRecords, EntryEstimatesAddEveryNameSpace) {
    const std::uint32_t udf = option::Udf150;
    EXPECT_EQ(iso::entrySpaceEstimate(10, option::IsoLevel1 | option::Joliet | udf), 44u + 53u + 52u);
    EXPECT_EQ(iso::entrySpaceEstimate(10, option::IsoLevel1 | option::Joliet | udf | option::CdXa), 58u + 67u + 52u);
    EXPECT_EQ(iso::entrySpaceEstimate(300, udf), 296u);
    EXPECT_EQ(iso::entrySpaceEstimate(1, udf), 40u);
    EXPECT_EQ(iso::entrySpaceEstimate(100, option::Joliet), 128u + 33u);
}

TEST(IsoRecords, DirectoryEstimatesAddDotRecordsAndPathTables) {
    // Level 1: entry 10+34, dots 2*35, path table 8+8.
    EXPECT_EQ(iso::directorySpaceEstimate(10, option::IsoLevel1), 44u + 70u + 16u);
    // Joliet adds its entry 20+33, dots 2*35 and a path table record 8+20.
    EXPECT_EQ(iso::directorySpaceEstimate(10, option::IsoLevel1 | option::Joliet), 44u + 70u + 16u + 53u + 70u + 28u);
}

TEST(IsoRecords, RecordLengthsPadEvenIdentifiers) {
    EXPECT_EQ(iso::recordLengthFor(12, 0), 46);
    EXPECT_EQ(iso::recordLengthFor(11, 0), 44);
    EXPECT_EQ(iso::recordLengthFor(11, 14), 58);
    EXPECT_EQ(iso::pathTableRecordLength(1), 10);
    EXPECT_EQ(iso::pathTableRecordLength(8), 16);
}

TEST(IsoRecords, SplitsIdentifiersIntoBaseExtensionAndVersion) {
    struct Case {
        const char* id;
        const char* base;
        const char* extension;
        const char* version;
    } cases[] = {{"FILE.TXT;1", "FILE", ".TXT", ";1"},
                 {"README;1", "README", "", ";1"},
                 {"A.B.C", "A.B", ".C", ""},
                 {"A;1.B", "A;1", ".B", ""}};
    for (const auto& c : cases) {
        std::string base, extension, version;
        const auto n = static_cast<std::int32_t>(std::strlen(c.id));
        iso::basePart(c.id, n, &base);
        iso::extensionPart(c.id, n, &extension);
        iso::versionPart(c.id, n, &version);
        EXPECT_EQ(base, c.base) << c.id;
        EXPECT_EQ(extension, c.extension) << c.id;
        EXPECT_EQ(version, c.version) << c.id;
    }
}

TEST(IsoRecords, FilesOfFourGibibytesAndMoreNeedSeveralExtents) {
    EXPECT_EQ(iso::extentCount(0), 1u);
    EXPECT_EQ(iso::extentCount(0xFFFFFFFFULL), 1u);
    EXPECT_EQ(iso::extentCount(0x100000000ULL), 2u);
    EXPECT_EQ(iso::extentCount(3 * kMaxExtentBytes), 3u);
    EXPECT_EQ(iso::extentCount(3 * kMaxExtentBytes + 1), 4u);
}

TEST(IsoRecords, RecordDatesSurviveAReadAndWrite) {
    const unsigned char date[7] = {126, 3, 4, 5, 6, 7, static_cast<unsigned char>(-4)};
    const vexa::EngineTime time = iso::recordDateToTime(date);
    EXPECT_EQ(time.offset, -4 * 15 * vexa::kNanosPerMinute);
    unsigned char back[7];
    iso::timeToRecordDate(time, back);
    EXPECT_EQ(0, std::memcmp(date, back, 7));
}

TEST(IsoRecords, DescriptorDatesCarryLocalDigitsAndOffset) {
    vexa::SystemTime utc;
    utc.year = 2026;
    utc.month = 3;
    utc.day = 9;
    utc.hour = 11;
    utc.minute = 30;
    utc.second = 7;
    utc.milliseconds = 890;
    vexa::EngineTime time;
    time.instant = vexa::ticksFromFields(utc);
    time.offset = 60 * vexa::kNanosPerMinute;  // one hour east of UTC
    unsigned char date[17];
    iso::timeToDescriptorDate(time, date);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(date), 16), "2026030912300789");
    EXPECT_EQ(date[16], 4);
}

TEST(IsoRecords, OldYearsAndUnknownZonesWriteZeroBytes) {
    vexa::SystemTime old;
    old.year = 1890;
    vexa::EngineTime time;
    time.instant = vexa::ticksFromFields(old);
    time.offset = vexa::kUnknownZone;
    unsigned char date[7];
    iso::timeToRecordDate(time, date);
    EXPECT_EQ(date[0], 0);
    EXPECT_EQ(date[6], 0);
}

TEST(IsoRecords, EngineTimesReachPastTheYear2200) {
    vexa::SystemTime late;
    late.year = 2250;
    late.month = 12;
    late.day = 31;
    late.hour = 23;
    const vexa::SystemTime back = vexa::fieldsFromTicks(vexa::ticksFromFields(late));
    EXPECT_EQ(back.year, 2250);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.day, 31);
    EXPECT_EQ(back.hour, 23);
}

}  // namespace
