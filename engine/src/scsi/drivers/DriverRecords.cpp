// The seven driver records and their medium strategy tables, with the operations built so far.
#include "scsi/drivers/DriverRecord.h"

#include "scsi/drivers/ModePages.h"
#include "scsi/drivers/Sense.h"

#include <cstring>

namespace scsi {

void NopOperation(DriverContext*) {}

namespace driverrecords_cpp {

std::int32_t OneBlock(MediumStrategy*) { return 1; }
std::int32_t SixteenBlocks(MediumStrategy*) { return 16; }
std::int32_t ThirtyTwoBlocks(MediumStrategy*) { return 32; }

MediumStrategyTable Table(entry::GetBlocksPerWriteUnit unit) {
    MediumStrategyTable table;
    table.GetBlocksPerWriteUnit = unit;
    return table;
}

const MediumStrategyTable kNone{};
const MediumStrategyTable kCdRead = Table(OneBlock);
const MediumStrategyTable kScsiRead = Table(OneBlock);
const MediumStrategyTable kMmcCdWrite = Table(OneBlock);
const MediumStrategyTable kClassCdWrite = Table(OneBlock);
const MediumStrategyTable kDvdDriveCdWrite = Table(OneBlock);
const MediumStrategyTable kDvdRead = Table(SixteenBlocks);
const MediumStrategyTable kDvdRam = Table(SixteenBlocks);
const MediumStrategyTable kDvdMinusR = Table(SixteenBlocks);
const MediumStrategyTable kDvdPlusR = Table(SixteenBlocks);
const MediumStrategyTable kDvdMinusRw = Table(SixteenBlocks);
const MediumStrategyTable kDvdPlusRw = Table(SixteenBlocks);
const MediumStrategyTable kDvdPlusRDl = Table(SixteenBlocks);
const MediumStrategyTable kDvdMinusRwRestricted = Table(SixteenBlocks);
const MediumStrategyTable kDvdMinusRDl = Table(SixteenBlocks);
const MediumStrategyTable kBdRead = Table(ThirtyTwoBlocks);
const MediumStrategyTable kBdR = Table(ThirtyTwoBlocks);
const MediumStrategyTable kBdRe = Table(ThirtyTwoBlocks);
const MediumStrategyTable kHdDvdRead = Table(ThirtyTwoBlocks);

DriverOperations FullSet() {
    DriverOperations operations;
    operations.GetModePage = GetModePage;
    operations.SetModePage = SetModePage;
    operations.Nop = NopOperation;
    operations.GetLastSense = GetLastSense;
    return operations;
}

DriverOperations PlainSet() {
    DriverOperations operations;
    operations.Nop = NopOperation;
    operations.GetLastSense = GetLastSense;
    return operations;
}

// The SCSI-2 reader has mode-page operations of its own, which come with its driver.
DriverOperations ScsiReaderSet() {
    DriverOperations operations = FullSet();
    operations.GetModePage = nullptr;
    operations.SetModePage = nullptr;
    return operations;
}

DriverRecord Record(const char* name, DriverOperations operations, const MediumStrategyTable* const (&tables)[20]) {
    DriverRecord record{};
    std::memset(record.name, ' ', 31);
    std::memcpy(record.name, name, std::strlen(name));
    record.name[31] = 0;
    record.operations = operations;
    for (int m = 0; m < kMediumCount; ++m)
        record.strategies[m] = tables[m];
    return record;
}

const MediumStrategyTable* const kMmcWriterTables[20] = {
    &kCdRead,  &kMmcCdWrite, &kMmcCdWrite, &kDvdRead,   &kDvdRead,   &kDvdRead,   &kDvdRead,
    &kDvdRead, &kDvdRead,    &kDvdRead,    &kDvdRead,   &kDvdRead,   &kDvdRead,   &kBdRead,
    &kBdRead,  &kBdRead,     &kBdRead,     &kHdDvdRead, &kHdDvdRead, &kHdDvdRead};
const MediumStrategyTable* const kClassWriterTables[20] = {
    &kCdRead,  &kClassCdWrite, &kClassCdWrite, &kDvdRead,   &kDvdRead,   &kDvdRead,   &kDvdRead,
    &kDvdRead, &kDvdRead,      &kDvdRead,      &kDvdRead,   &kDvdRead,   &kDvdRead,   &kBdRead,
    &kBdRead,  &kBdRead,       &kBdRead,       &kHdDvdRead, &kHdDvdRead, &kHdDvdRead};
const MediumStrategyTable* const kReaderTables[20] = {
    &kCdRead,  &kCdRead,  &kCdRead,  &kDvdRead,   &kDvdRead,   &kDvdRead,  &kDvdRead,
    &kDvdRead, &kDvdRead, &kDvdRead, &kDvdRead,   &kDvdRead,   &kDvdRead,  &kBdRead,
    &kBdRead,  &kBdRead,  &kBdRead,  &kHdDvdRead, &kHdDvdRead, &kHdDvdRead};
const MediumStrategyTable* const kScsiReaderTables[20] = {
    &kScsiRead, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone,
    &kNone,     &kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone};
const MediumStrategyTable* const kPlainTables[20] = {&kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone,
                                                     &kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone,
                                                     &kNone, &kNone, &kNone, &kNone, &kNone, &kNone};
const MediumStrategyTable* const kDvdTables[20] = {
    &kCdRead,       &kDvdDriveCdWrite,      &kDvdDriveCdWrite, &kDvdRead,  &kDvdRam,      &kDvdMinusR,
    &kDvdPlusR,     &kDvdMinusRw,           &kDvdPlusRw,       &kDvdPlusRDl, &kDvdMinusRwRestricted,
    &kDvdMinusRDl,  &kDvdRead,              &kBdRead,          &kBdR,      &kBdRead,      &kBdRe,
    &kHdDvdRead,    &kHdDvdRead,            &kHdDvdRead};

}  // namespace driverrecords_cpp

using namespace driverrecords_cpp;

const DriverRecord kMmcWriterRecord = Record("MMCWDEF-DRV", FullSet(), kMmcWriterTables);
const DriverRecord kClassWriterRecord = Record("CW-DRV", FullSet(), kClassWriterTables);
const DriverRecord kMmcReaderRecord = Record("MMCRDEF-DRV", FullSet(), kReaderTables);
const DriverRecord kMmcReadWriteRecord = Record("MMCRWDF-DRV", FullSet(), kReaderTables);
const DriverRecord kScsiReaderRecord = Record("SCIRDEF-DRV", ScsiReaderSet(), kScsiReaderTables);
const DriverRecord kPlainRecord = Record("DEF-DRV", PlainSet(), kPlainTables);
const DriverRecord kMmcDvdRecord = Record("MMC-DVD-+RW", FullSet(), kDvdTables);

const DriverRecord* const* AllDriverRecords() {
    static const DriverRecord* const records[] = {&kMmcWriterRecord, &kClassWriterRecord,  &kMmcReaderRecord,
                                                  &kMmcReadWriteRecord, &kScsiReaderRecord, &kPlainRecord,
                                                  &kMmcDvdRecord, nullptr};
    return records;
}

const DriverRecord* FindDriverRecord(const char* name) {
    if (!name)
        return nullptr;
    std::size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ')
        --length;
    for (const DriverRecord* const* record = AllDriverRecords(); *record; ++record) {
        std::size_t own = 31;
        while (own > 0 && (*record)->name[own - 1] == ' ')
            --own;
        if (own == length && std::memcmp((*record)->name, name, length) == 0)
            return *record;
    }
    return nullptr;
}

}  // namespace scsi
