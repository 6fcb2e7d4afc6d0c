// The table-driven drivers' records: 17 operations on an opened drive and 20 medium strategy tables.
#pragma once

#include "scsi/drivers/DriverTypes.h"
#include "scsi/transport/EngineHost.h"
#include "vexa/IProperties.h"

#include <cstdint>

namespace vexa {
struct IEnum;
}

namespace scsi {

class ScsiDevice;

struct DriverRecord;

// Record operations (the first argument is the context except for Open).
namespace op {
using Open = DriverContext* (*)(const DriverRecord* record, std::int16_t adapter, std::int16_t target,
                                EngineGlobal* engine, vexa::IProperties* properties);
using Close = void (*)(DriverContext*);
using GetDeviceInfo = bool (*)(DriverContext*, DeviceInfo*);
using GetDiscInfo = vexa::IInterface* (*)(DriverContext*, std::uint32_t what);
// A sense-list entry of -1 matches any value.
using WaitReady = bool (*)(DriverContext*, std::int32_t totalMs, std::int32_t steps, ProgressFunction progress,
                           std::uint32_t cookie, WaitStatus* status, const AcceptedSense* list,
                           std::int32_t listLength);
using GetModePage = vexa::IInterface* (*)(DriverContext*, std::int32_t pageCode, std::int32_t pageControl,
                                          std::int32_t sizeHint);
using SetModePage = bool (*)(DriverContext*, vexa::IInterface* page);
using Eject = bool (*)(DriverContext*);
using LoadTray = bool (*)(DriverContext*);
using LockMedium = bool (*)(DriverContext*, bool lock);
using GetTransferBuffer = std::uint8_t* (*)(DriverContext*);
using Nop = void (*)(DriverContext*);
using GetMechanismStatus = bool (*)(DriverContext*, std::uint8_t* destination, std::uint32_t length);
using GetBufferCapacity = bool (*)(DriverContext*, std::uint32_t* total, std::uint32_t* free);
using GetLastSense = std::int32_t (*)(DriverContext*, SenseInfo*);
using ExclusiveAccess = bool (*)(DriverContext*, bool lock);
using GetTrayCaps = bool (*)(DriverContext*, TrayCaps*);
}  // namespace op

// Strategy entries (the first argument is the strategy object); entries 7, 8, 13, 14 and 37 are
// null in every table.
namespace entry {
using GetReaderCaps = bool (*)(MediumStrategy*, ReaderCaps*);
using GetWriterCaps = bool (*)(MediumStrategy*, WriterCaps*);
using GetFreeBlocks = std::int32_t (*)(MediumStrategy*);
using GetNextWritableAddress = bool (*)(MediumStrategy*, std::int32_t, std::int32_t, std::int32_t track,
                                        std::int64_t* address);
using SetWriteParameters = bool (*)(MediumStrategy*, vexa::IInterface*, const WriteSettings*);
using BeginDiscAtOnce = bool (*)(MediumStrategy*, vexa::IInterface* session, const WriteSettings*);
using EndDiscAtOnce = bool (*)(MediumStrategy*, vexa::IInterface* session, ProgressFunction, std::uint32_t);
using BeginTrackAtOnce = bool (*)(MediumStrategy*, vexa::IInterface*, const WriteSettings*);
using BeginTrack = bool (*)(MediumStrategy*, vexa::IInterface* track);
using EndTrack = bool (*)(MediumStrategy*, vexa::IInterface* track, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t);
using CloseSession = bool (*)(MediumStrategy*, vexa::IInterface* session, ProgressFunction, std::uint32_t);
using Write = bool (*)(MediumStrategy*, std::int64_t start, std::int32_t blocks, std::int32_t blockSize,
                       std::int32_t parameter);
using GetBlocksPerWriteUnit = std::int32_t (*)(MediumStrategy*);
using Erase = bool (*)(MediumStrategy*, bool quick, ProgressFunction, std::uint32_t);
using SetReadSpeed = bool (*)(MediumStrategy*, std::int32_t speed, std::int32_t* speedOut);
using Read = bool (*)(MediumStrategy*, void* destination, std::uint32_t length, const ReadRequest* request,
                      std::uint32_t* bytesRead, std::uint32_t* blockSize);
using PlayAudio = bool (*)(MediumStrategy*, std::int64_t start, std::int32_t blocks);
using StopAudio = bool (*)(MediumStrategy*);
using PauseResumeAudio = bool (*)(MediumStrategy*, bool resume);
using GetAreaFormats = vexa::IEnum* (*)(MediumStrategy*);
using FormatArea = bool (*)(MediumStrategy*, std::int32_t, vexa::IInterface* format, ProgressFunction,
                            std::uint32_t);
using CompleteFormat = bool (*)(MediumStrategy*, std::int32_t, ProgressFunction, std::uint32_t);
using PrepareRandomWrite = bool (*)(MediumStrategy*);
using FlushTrack = bool (*)(MediumStrategy*);
using Verify = bool (*)(MediumStrategy*, std::int64_t start, std::int32_t blocks, std::int32_t blockSize);
using WriteAndVerify = bool (*)(MediumStrategy*, std::int64_t start, std::int32_t blocks, std::int32_t blockSize);
using FinishRandomWrite = bool (*)(MediumStrategy*);
using GetRandomAccessCaps = bool (*)(MediumStrategy*, RandomAccessCaps*);
using GetTrackExtent = bool (*)(MediumStrategy*, std::int32_t track, TrackExtent*);
using GetMediumIdentity = bool (*)(MediumStrategy*, MediumIdentity*);
using GetWriteSpeeds = vexa::IEnum* (*)(MediumStrategy*);
using GetMaxTransferLength = std::uint32_t (*)(MediumStrategy*);
using GetDiscStructureInfo = bool (*)(MediumStrategy*, DiscStructureInfo*);
}  // namespace entry

struct MediumStrategyTable {
    entry::GetReaderCaps GetReaderCaps = nullptr;                    // 0
    entry::GetWriterCaps GetWriterCaps = nullptr;                    // 1
    entry::GetFreeBlocks GetFreeBlocks = nullptr;                    // 2
    entry::GetNextWritableAddress GetNextWritableAddress = nullptr;  // 3
    entry::SetWriteParameters SetWriteParameters = nullptr;          // 4
    entry::BeginDiscAtOnce BeginDiscAtOnce = nullptr;                // 5
    entry::EndDiscAtOnce EndDiscAtOnce = nullptr;                    // 6
    void* unused7 = nullptr;
    void* unused8 = nullptr;
    entry::BeginTrackAtOnce BeginTrackAtOnce = nullptr;  // 9
    entry::BeginTrack BeginTrack = nullptr;              // 10
    entry::EndTrack EndTrack = nullptr;                  // 11
    entry::CloseSession CloseSession = nullptr;          // 12
    void* unused13 = nullptr;
    void* unused14 = nullptr;
    entry::Write Write = nullptr;                                  // 15
    entry::GetBlocksPerWriteUnit GetBlocksPerWriteUnit = nullptr;  // 16
    entry::Erase Erase = nullptr;                                  // 17
    entry::SetReadSpeed SetReadSpeed = nullptr;                    // 18
    entry::Read Read = nullptr;                                    // 19
    entry::PlayAudio PlayAudio = nullptr;                          // 20
    entry::StopAudio StopAudio = nullptr;                          // 21
    entry::PauseResumeAudio PauseResumeAudio = nullptr;            // 22
    entry::GetAreaFormats GetAreaFormats = nullptr;                // 23
    entry::FormatArea FormatArea = nullptr;                        // 24
    entry::CompleteFormat CompleteFormat = nullptr;                // 25
    entry::PrepareRandomWrite PrepareRandomWrite = nullptr;        // 26
    entry::FlushTrack FlushTrack = nullptr;                        // 27
    entry::Verify Verify = nullptr;                                // 28
    entry::WriteAndVerify WriteAndVerify = nullptr;                // 29
    entry::FinishRandomWrite FinishRandomWrite = nullptr;          // 30
    entry::GetRandomAccessCaps GetRandomAccessCaps = nullptr;      // 31
    entry::GetTrackExtent GetTrackExtent = nullptr;                // 32
    entry::GetMediumIdentity GetMediumIdentity = nullptr;          // 33
    entry::GetWriteSpeeds GetWriteSpeeds = nullptr;                // 34
    entry::GetMaxTransferLength GetMaxTransferLength = nullptr;    // 35
    entry::GetDiscStructureInfo GetDiscStructureInfo = nullptr;    // 36
    void* unused37 = nullptr;
};

inline constexpr int kMediumCount = 20;

struct DriverOperations {
    op::Open Open = nullptr;                              // 0
    op::Close Close = nullptr;                            // 1
    op::GetDeviceInfo GetDeviceInfo = nullptr;            // 2
    op::GetDiscInfo GetDiscInfo = nullptr;                // 3
    op::WaitReady WaitReady = nullptr;                    // 4
    op::GetModePage GetModePage = nullptr;                // 5
    op::SetModePage SetModePage = nullptr;                // 6
    op::Eject Eject = nullptr;                            // 7
    op::LoadTray LoadTray = nullptr;                      // 8
    op::LockMedium LockMedium = nullptr;                  // 9
    op::GetTransferBuffer GetTransferBuffer = nullptr;    // 10
    op::Nop Nop = nullptr;                                // 11
    op::GetMechanismStatus GetMechanismStatus = nullptr;  // 12
    op::GetBufferCapacity GetBufferCapacity = nullptr;    // 13
    op::GetLastSense GetLastSense = nullptr;              // 14
    op::ExclusiveAccess ExclusiveAccess = nullptr;        // 15
    op::GetTrayCaps GetTrayCaps = nullptr;                // 16
};

struct DriverRecord {
    // The driver name, padded with blanks to 31 characters.
    char name[32];
    DriverOperations operations;
    const MediumStrategyTable* strategies[kMediumCount];
};

// The seven records.
extern const DriverRecord kMmcWriterRecord;      // "MMCWDEF-DRV"
extern const DriverRecord kClassWriterRecord;    // "CW-DRV"
extern const DriverRecord kMmcReaderRecord;      // "MMCRDEF-DRV"
extern const DriverRecord kMmcReadWriteRecord;   // "MMCRWDF-DRV"
extern const DriverRecord kScsiReaderRecord;     // "SCIRDEF-DRV"
extern const DriverRecord kPlainRecord;          // "DEF-DRV"
extern const DriverRecord kMmcDvdRecord;         // "MMC-DVD-+RW"
const DriverRecord* const* AllDriverRecords();   // the seven, null-terminated
// The record whose name (blanks ignored at the end) matches, or null.
const DriverRecord* FindDriverRecord(const char* name);

// The operations of every record that the drivers built so far share.
void NopOperation(DriverContext* context);

}  // namespace scsi
