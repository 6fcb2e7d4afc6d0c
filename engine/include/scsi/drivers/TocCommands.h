// The read side of the MMC commands: READ TOC/PMA/ATIP forms, capacity, disc, track and disc-structure information.
#pragma once

#include "scsi/devices/TrackList.h"
#include "scsi/drivers/DriverContext.h"
#include "scsi/drivers/WriteDescription.h"

#include <cstdint>
#include <vector>

namespace scsi {

// Header and whole descriptors of one READ TOC/PMA/ATIP format, read in two steps.
bool MMCTocPmaAtip(DriverContext* context, int format, int descriptorSize, std::vector<std::uint8_t>* out,
                   std::int32_t* count);
bool MMCReadToc(DriverContext* context, std::vector<std::uint8_t>* out, std::int32_t* count);
bool MMCReadFullToc(DriverContext* context, std::vector<std::uint8_t>* out, std::int32_t* count);
bool MMCReadPma(DriverContext* context, std::vector<std::uint8_t>* out, std::int32_t* count);
// 1 and the packs (18 bytes each, without the header); 0 when there are none or the read fails.
int MMCReadCDText(DriverContext* context, std::vector<std::uint8_t>* packs, std::int32_t* count);
bool MMCReadSessionInfo(DriverContext* context, std::uint8_t* out12);
// The 8-byte descriptor (MSF form) of the track holding lba.
const std::uint8_t* FindTocEntry(const std::uint8_t* descriptors, std::size_t byteCount, std::int64_t lba);
bool MMCReadCapacity(DriverContext* context, std::uint32_t* lastLba);
bool MMCReadDiscInfo(DriverContext* context, std::vector<std::uint8_t>* out, bool clearSessionFields,
                     bool reportFailure);
bool MMCReadTrackInfo(DriverContext* context, std::uint32_t address, int addressType, std::uint8_t* out34);
bool MMCReadTrackInfoFull(DriverContext* context, std::uint32_t address, int addressType, std::uint8_t* out40);
bool MMCReadDiscStructure(DriverContext* context, int mediaType, int format, int layer, std::uint32_t address,
                          int agid, std::vector<std::uint8_t>* out, std::uint32_t minimumLength, int timeoutSeconds);
bool MMCReadDvdStructure(DriverContext* context, int format, int layer, std::uint32_t address, int agid,
                         std::vector<std::uint8_t>* out, std::uint32_t minimumLength, int timeoutSeconds);
bool MMCReadBdDiscInfo(DriverContext* context, std::vector<std::uint8_t>* out, std::uint32_t length);
bool MMCReadBdDiscInfo64(DriverContext* context, std::vector<std::uint8_t>* out, int timeoutSeconds);
bool TraceTocAndBuildTrackList(DriverContext* context, IWriteSession* session, TrackList& list);
std::int32_t TrackModeCode(std::int32_t kind, std::int32_t sectorType);
std::int32_t SessionModeCode(std::int32_t kind);

}  // namespace scsi
