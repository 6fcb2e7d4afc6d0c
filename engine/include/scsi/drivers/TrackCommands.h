// The write side of the MMC commands: cue sheets, sector sizes, close track/session, reserve, OPC, cache flush.
#pragma once

#include "scsi/drivers/DriverContext.h"
#include "scsi/drivers/WriteDescription.h"

#include <cstdint>

namespace scsi {

// Cue sheet into out (the caller's buffer of at least 800 bytes); the length, 0 when a track cannot
// be written in that sector mode. leadInForm and leadOutForm FFh: chosen by the first and last track.
std::int32_t BuildCueSheet(MediumStrategy* strategy, std::int32_t sectorMode, IWriteSession* session,
                           std::uint8_t* out, bool plainLeadIn, std::uint8_t leadInForm, std::uint8_t leadOutForm);
std::int32_t SaoSectorMode(std::int32_t writeKind);
std::uint32_t ReadSectorSize(const ReadRequest& request);
std::uint32_t ExpandToRawSectors(DriverContext* context, std::uint32_t blocks, std::uint32_t blockSize);
bool MMCCloseTrackSession(DriverContext* context, int function, std::uint32_t number, int timeoutSeconds);
bool MMCCloseTrackSessionImmediate(DriverContext* context, int function, std::uint32_t number);
bool CloseTrack(DriverContext* context, IWriteTrack* track);
bool CloseTrackImmediate(DriverContext* context, IWriteTrack* track);
bool CloseSessionOf(DriverContext* context, IWriteSession* session);
bool CloseSessionOfImmediate(DriverContext* context, IWriteSession* session);
bool CloseAndWait(DriverContext* context, int function, std::uint32_t number, std::int32_t limitMinutes,
                  ProgressFunction callback, std::uint32_t value);
bool IsFinalSession(IWriteSession* session);
bool IsFinalSessionOfTrack(IWriteTrack* track);
bool MMCReserveTrack(DriverContext* context, std::uint32_t blocks);
bool MMCSendDiscStructure(DriverContext* context, int format, const std::uint8_t* data);
bool PerformOpc(DriverContext* context, bool force);
bool PerformOpcForced(DriverContext* context);
bool PerformOpcIfNeeded(DriverContext* context);
bool WriteZeroBlocks(MediumStrategy* strategy, std::int64_t from, std::int64_t to);
bool FlushCacheWithMessages(DriverContext* context, IWriteTrack* track, std::int32_t value);
std::int32_t ProbeTrackDataMode(DriverContext* context, std::int64_t trackStart, const std::uint8_t* discInformation);

}  // namespace scsi
