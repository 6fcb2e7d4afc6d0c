// Waiting for the drive and long operations: polls with limits, blank, cache flush, format, session close.
#pragma once

#include "scsi/drivers/DriverContext.h"
#include "scsi/drivers/DriverTypes.h"

#include <cstdint>

namespace scsi {

// 2 completed, 0 ended with an accepted sense, 1 any other error or the limit passed.
int WaitForCommand(DriverContext* context, std::int64_t startTime, std::int32_t limitSeconds,
                   const AcceptedSense* list, std::int32_t count);
bool WaitUntilReadyNoMedium(DriverContext* context, std::int32_t limitMs, std::int32_t polls,
                            ProgressFunction callback, std::uint32_t value, WaitStatus* status);
// 0, ResultCommandFailed (-94) or ResultTimeout (-108); the sense that ended a -94 goes to `ended`.
std::int32_t WaitForLongOperation(DriverContext* context, std::int64_t limitMs, ProgressFunction callback,
                                  std::uint32_t value, SenseInfo* ended);
bool ReadDiscInfoRetry(DriverContext* context, std::int64_t spanMs);
bool WaitForDiscStatus(DriverContext* context, std::int64_t limitMs);
bool MMCBlank(DriverContext* context, int blankingType, std::int32_t limitMinutes, ProgressFunction callback,
              std::uint32_t value);
bool SyncCacheAndWait(DriverContext* context, std::int32_t limitMinutes, ProgressFunction callback,
                      std::uint32_t value);
bool SyncCacheTimed(MediumStrategy* strategy, std::int32_t seconds);
bool SyncCacheImmediate(MediumStrategy* strategy, std::int32_t seconds, ProgressFunction callback,
                        std::uint32_t value);
bool FormatAndWait(DriverContext* context, const std::uint8_t* descriptor8, std::int32_t limitMinutes,
                   ProgressFunction callback, std::uint32_t value);
bool CloseSessionAndSettle(DriverContext* context);

// Pause between the polls of a long operation (the drive is not hammered with commands).
inline constexpr std::int64_t kLongOperationPollMs = 500;

}  // namespace scsi
