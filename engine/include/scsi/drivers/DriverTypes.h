// Records shared by the table-driven drivers: sense information, result codes, read requests, write settings.
#pragma once

#include <cstdint>

namespace scsi {

// Result codes of the table-driven drivers.
namespace result {
inline constexpr std::int32_t Ok = 0;
inline constexpr std::int32_t NoMedium = -89;
inline constexpr std::int32_t NotReady = -90;
inline constexpr std::int32_t GeneralError = -91;
inline constexpr std::int32_t CommandFailed = -94;
inline constexpr std::int32_t Timeout = -108;
}  // namespace result

struct SenseInfo {
    std::int32_t Key = 0;
    std::int32_t Asc = 0;
    std::int32_t Ascq = 0;
    // 0-65535 (a fraction of 65536), or -1 when the sense data gives none.
    std::int32_t Progress = -1;
};

// An entry of an accepted-sense list: key, ASC and ASCQ compared exactly (the fourth value unused).
struct AcceptedSense {
    std::int32_t key = 0;
    std::int32_t asc = 0;
    std::int32_t ascq = 0;
    std::int32_t reserved = 0;
};

struct DriverContext;
struct MediumStrategy;

// The caller's description of one read.
struct ReadRequest;
using ReadErrorCallback = int (*)(const ReadRequest* request, int attempt, std::int64_t address,
                                  std::uint32_t blockSize, int zero, std::uint8_t* transferBuffer);
struct ReadRequest {
    std::int64_t start = 0;
    std::int64_t count = 0;
    // Read type (sector kind) of READ CD.
    std::int32_t sectorKind = 0;
    // Low byte: READ CD byte 9 bits; high byte: READ CD byte 10.
    std::uint32_t readFields = 0;
    std::uint32_t checkType = 0;
    ReadErrorCallback errorCallback = nullptr;
    void* callbackData = nullptr;
};

// The engine's settings of a recording, as the write entries read them.
struct WriteSettings {
    // 0: take the kB/s value.
    std::int32_t speedFactor = 0;
    std::uint8_t testWrite = 0;
    std::uint8_t noUnderrunProtection = 0;
    std::int32_t writeMode = 0;
    std::int32_t speedKbs = 0;
};

// The tray capabilities: byte 0 tells whether the drive can close its tray.
struct TrayCaps {
    std::uint8_t canClose = 0;
    std::uint8_t rest[15] = {};
};

// Start and length (blocks) of a track or range of the medium.
struct TrackExtent {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

// Records of entries that later parts of the drivers fill.
struct DeviceInfo;
struct ReaderCaps;
struct WriterCaps;
struct RandomAccessCaps;
struct MediumIdentity;
struct DiscStructureInfo;

// What WaitReady reports: state 0 ready, 1 error, 2 becoming ready or in progress; the result code;
// percent done (-1 before the first poll).
struct WaitStatus {
    std::int32_t state = 0;
    std::int32_t result = 0;
    double progress = -1.0;
};

// Progress callback of long operations: the caller's value and a percentage (negative: unknown).
using ProgressFunction = void (*)(std::uint32_t value, double percent);

}  // namespace scsi
