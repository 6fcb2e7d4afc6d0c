// How the table-driven drivers run an MMC command: per-command time-outs, the trace, small device queries.
#pragma once

#include "scsi/drivers/DriverContext.h"

#include <cstdint>
#include <string>

namespace scsi {

// Direction codes of ExecuteCommand.
namespace datadir {
inline constexpr int In = 0;
inline constexpr int Out = 1;
inline constexpr int None = 2;
}  // namespace datadir

// Posts a text under "MESSAGE" (category 19, level 4) to the context's host unless it masks the id.
void PostTrace(DriverContext* context, std::int32_t id, const std::string& text);
// Posts the SCSI_ERROR report of the last command at id 59.
void PostErrorReport(DriverContext* context);

// True when the command completed. timeoutSeconds below 1 keeps the table value; trace posts failures.
bool ExecuteCommand(DriverContext* context, int cdbLength, const std::uint8_t* cdb, std::uint32_t dataLength,
                    int direction, int timeoutSeconds, bool trace);
std::uint32_t GetCommandTimeout(DriverContext* context, std::uint8_t opcode);
// Sets the time-out on the main device and on the reader.
void SetCommandTimeout(DriverContext* context, std::uint8_t opcode, std::uint32_t seconds);
bool MMCInquiry(DriverContext* context, std::uint8_t* out44);
bool MMCUnitReady(DriverContext* context);
// The close-tray flag of the record's tray capabilities; 0 when they cannot be read.
std::uint8_t CanCloseTray(MediumStrategy* strategy);
// The medium index (-1 unknown) of the disc in the drive.
std::int32_t CurrentMediumIndex(DriverContext* context);

// The main device's transfer buffer.
std::uint8_t* TransferBufferOf(DriverContext* context);

}  // namespace scsi
