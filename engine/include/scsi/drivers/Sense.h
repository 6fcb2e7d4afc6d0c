// Sense data of the table-driven drivers: decoding, texts, reports of failed commands, result codes.
#pragma once

#include "scsi/drivers/DriverContext.h"
#include "scsi/drivers/DriverTypes.h"

#include <cstdint>
#include <string>

namespace scsi {

// The device's 32 sense bytes (valid until the next command).
const std::uint8_t* SenseDataOf(DriverContext* context);
std::int32_t SenseKeyOf(DriverContext* context);
// Decodes fixed (70h-71h) and descriptor (72h-73h) sense data; other formats give zeros.
SenseInfo DecodeSense(const std::uint8_t* sense);
// Record operation 14.
std::int32_t GetLastSense(DriverContext* context, SenseInfo* info);
const char* SenseKeyText(std::int32_t key);
const char* AscAscqText(std::int32_t asc, std::int32_t ascq);
std::int32_t SenseToResult(const SenseInfo& info);

// perLine entries "%02X " a line, each line ended by "\n".
std::string HexDumpText(const std::uint8_t* bytes, std::size_t length, std::size_t perLine);
// The same as a new engine string made by the context's engine global (null without one).
vexa::IString* HexDump(DriverContext* context, const std::uint8_t* bytes, std::size_t length, std::size_t perLine);

// "SCSI_ERROR from [adapter:target]: KEY - TEXT(k:aa/qq)\nDump:\n..." of the last command.
std::string ScsiErrorReportText(DriverContext* context);
vexa::IString* ScsiErrorReport(DriverContext* context);
// Posts the last command's sense as a host message with the sense placeholders.
void ReportSense(DriverContext* context);

}  // namespace scsi
