// SCSI request blocks and status values of the ASPI entry points, as structures that hold 64-bit pointers.
#pragma once

#include <atomic>
#include <cstdint>

namespace scsi {

class AspiEvent;

// Command codes of a request block.
namespace srbcmd {
inline constexpr std::uint8_t HostAdapterInquiry = 0x00;
inline constexpr std::uint8_t GetDeviceType = 0x01;
inline constexpr std::uint8_t ExecuteScsi = 0x02;
inline constexpr std::uint8_t Abort = 0x03;
inline constexpr std::uint8_t ResetDevice = 0x04;
inline constexpr std::uint8_t GetSetTimeouts = 0x08;
}  // namespace srbcmd

// Status values the layer tells apart.
namespace srbstatus {
inline constexpr std::uint8_t Pending = 0x00;
inline constexpr std::uint8_t Complete = 0x01;
inline constexpr std::uint8_t Aborted = 0x02;
inline constexpr std::uint8_t Error = 0x04;
inline constexpr std::uint8_t InvalidHostAdapter = 0x81;
inline constexpr std::uint8_t InvalidSrb = 0xE0;
inline constexpr std::uint8_t OldManager = 0xE1;
inline constexpr std::uint8_t IllegalMode = 0xE2;
inline constexpr std::uint8_t NoAspiManager = 0xE3;
inline constexpr std::uint8_t Busy = 0xE5;
inline constexpr std::uint8_t BufferTooBig = 0xE6;
}  // namespace srbstatus

// Flags of an execute block.
namespace srbflag {
inline constexpr std::uint8_t DataIn = 0x08;
inline constexpr std::uint8_t DataOut = 0x10;
inline constexpr std::uint8_t EventNotify = 0x40;
inline constexpr std::uint8_t SetTimeouts = 0x10;
}  // namespace srbflag

inline constexpr int kSenseLength = 32;

// Common head of every request block. The provider writes `status` last, so a reader that sees a
// final status also sees everything the provider stored before it.
struct SrbHeader {
    explicit SrbHeader(std::uint8_t commandCode) : command(commandCode) {}
    SrbHeader(const SrbHeader&) = delete;
    SrbHeader& operator=(const SrbHeader&) = delete;

    std::uint8_t command;
    std::atomic<std::uint8_t> status{srbstatus::Pending};
    std::uint8_t adapter = 0;
    std::uint8_t flags = 0;
    // The header word that carries the operating system's error of an executed command.
    std::uint32_t osError = 0;
};

struct SrbHostAdapterInquiry : SrbHeader {
    SrbHostAdapterInquiry() : SrbHeader(srbcmd::HostAdapterInquiry) {}
    std::uint8_t adapterCount = 0;
    std::uint8_t adapterTargetId = 0;
    char managerId[16] = {};
    char identifier[16] = {};
    // Byte 3: maximum targets; bytes 4-7 (little-endian): maximum transfer length in bytes.
    std::uint8_t adapterUnique[16] = {};
};

struct SrbGetDeviceType : SrbHeader {
    SrbGetDeviceType() : SrbHeader(srbcmd::GetDeviceType) {}
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    std::uint8_t deviceType = 0;
};

struct SrbExecute : SrbHeader {
    SrbExecute() : SrbHeader(srbcmd::ExecuteScsi) {}
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    std::uint32_t bufferLength = 0;
    std::uint8_t* buffer = nullptr;
    std::uint8_t senseLength = kSenseLength;
    std::uint8_t cdbLength = 0;
    // Signalled when a command that answered Pending completes (synchronous execution only).
    AspiEvent* postEvent = nullptr;
    std::uint8_t hostStatus = 0;
    std::uint8_t targetStatus = 0;
    std::uint8_t cdb[16] = {};
    std::uint8_t sense[kSenseLength] = {};
};

struct SrbAbort : SrbHeader {
    SrbAbort() : SrbHeader(srbcmd::Abort) {}
    SrbExecute* toAbort = nullptr;
};

struct SrbResetDevice : SrbHeader {
    SrbResetDevice() : SrbHeader(srbcmd::ResetDevice) {}
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
};

struct SrbTimeouts : SrbHeader {
    SrbTimeouts() : SrbHeader(srbcmd::GetSetTimeouts) {}
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    // Half-seconds.
    std::uint32_t timeout = 0;
};

}  // namespace scsi
