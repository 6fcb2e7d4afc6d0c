// The bounded polling loops of the table-driven drivers and the commands always followed by one.
#include "scsi/drivers/Waits.h"

#include "scsi/devices/ScsiDevice.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/FormatCommands.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/TocCommands.h"
#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"

#include <vector>

namespace scsi {

int WaitForCommand(DriverContext* context, std::int64_t startTime, std::int32_t limitSeconds,
                   const AcceptedSense* list, std::int32_t count) {
    IClock& clock = Clock();
    // Elapsed time is measured on the monotonic clock from the first poll, counted from startTime.
    std::int64_t alreadyMs = (clock.CalendarSeconds() - startTime) * 1000;
    std::int64_t began = clock.NowMs() - (alreadyMs > 0 ? alreadyMs : 0);
    for (;;) {
        std::int16_t state = context->device->PollAsync();
        if (state == -1) {
            SenseInfo info;
            GetLastSense(context, &info);
            for (std::int32_t i = 0; i < count; ++i)
                if (list[i].key == info.Key && list[i].asc == info.Asc && list[i].ascq == info.Ascq) {
                    clock.SleepMs(2);
                    return 0;
                }
            PostErrorReport(context);
            if (context->device->GetOsError() != 0)
                PostTrace(context, msgid::TraceCommand,
                          FormatText("OSError:%d.\n", static_cast<int>(context->device->GetOsError())));
            return 1;
        }
        if (state == 0)
            return 2;
        if (state != 1)
            return 1;
        std::int64_t elapsed = static_cast<std::int64_t>((clock.NowMs() - began) / 1000.0 + 0.5);
        if (elapsed > limitSeconds)
            return 1;
        clock.SleepMs(2);
    }
}

bool WaitUntilReadyNoMedium(DriverContext* context, std::int32_t limitMs, std::int32_t polls,
                            ProgressFunction callback, std::uint32_t value, WaitStatus* status) {
    if (!context || !context->record || !context->record->operations.WaitReady)
        return false;
    // Any sense key with ASC 3Ah: medium not present.
    AcceptedSense list[1] = {{-1, 0x3A, -1, 0}};
    return context->record->operations.WaitReady(context, limitMs, polls, callback, value, status, list, 1);
}

std::int32_t WaitForLongOperation(DriverContext* context, std::int64_t limitMs, ProgressFunction callback,
                                  std::uint32_t value, SenseInfo* ended) {
    IClock& clock = Clock();
    std::uint32_t kept = GetCommandTimeout(context, 0x00);
    SetCommandTimeout(context, 0x00, 6);
    std::int64_t start = clock.NowMs();
    std::int32_t result = result::Ok;
    SenseInfo info;
    for (bool first = true;; first = false) {
        info = SenseInfo();
        if (context->device->TestUnitReady() == 0) {
            std::uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
            if (ExecuteCommand(context, 10, cdb, 34, datadir::In, -1, true)) {
                result = result::Ok;
                break;
            }
        }
        GetLastSense(context, &info);
        if ((info.Key != 0 && info.Key != 2 && info.Key != 6) || info.Asc == 0x3A) {
            result = result::CommandFailed;
            break;
        }
        if (callback) {
            std::int32_t progress = info.Progress;
            if (progress < 0) {
                std::uint8_t sense[6] = {0x03, 0, 0, 0, 18, 0};
                if (ExecuteCommand(context, 6, sense, 18, datadir::In, -1, false))
                    progress = DecodeSense(TransferBufferOf(context)).Progress;
            }
            callback(value, progress * 100.0 / 65536.0);
        }
        std::int64_t now = clock.NowMs();
        if (first && now - start < 1000)
            clock.SleepMs(start + 1000 - now);
        else
            clock.SleepMs(kLongOperationPollMs);
        if (clock.NowMs() - start > limitMs) {
            result = result::Timeout;
            break;
        }
    }
    SetCommandTimeout(context, 0x00, kept);
    if (ended)
        *ended = result == result::CommandFailed ? info : SenseInfo{0, 0, 0, 0};
    return result;
}

bool ReadDiscInfoRetry(DriverContext* context, std::int64_t spanMs) {
    IClock& clock = Clock();
    std::int64_t quarter = static_cast<std::int64_t>(spanMs * 0.25);
    std::int64_t firstFailure = -1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
        if (ExecuteCommand(context, 10, cdb, 34, datadir::In, -1, true))
            return true;
        PostErrorReport(context);
        std::int64_t now = clock.NowMs();
        if (firstFailure < 0)
            firstFailure = now;
        std::int64_t until = firstFailure + attempt * quarter;
        if (until > now)
            clock.SleepMs(until - now);
    }
    return false;
}

bool WaitForDiscStatus(DriverContext* context, std::int64_t limitMs) {
    IClock& clock = Clock();
    std::int64_t start = clock.NowMs();
    while (clock.NowMs() - start < limitMs) {
        std::uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
        if (ExecuteCommand(context, 10, cdb, 34, datadir::In, -1, true)) {
            int state = (TransferBufferOf(context)[2] >> 2) & 0x03;
            if (state == 2)
                return false;
            if (state == 0 || state == 3)
                return true;
        } else {
            PostErrorReport(context);
        }
        clock.SleepMs(1000);
    }
    return false;
}

bool MMCBlank(DriverContext* context, int blankingType, std::int32_t limitMinutes, ProgressFunction callback,
              std::uint32_t value) {
    std::uint8_t cdb[12] = {0xA1, static_cast<std::uint8_t>((blankingType & 0x07) | 0x10)};
    bool started = ExecuteCommand(context, 12, cdb, 0, datadir::None, -1, true);
    if (!started) {
        std::int32_t key = SenseKeyOf(context);
        started = key == 0 || key == 2;
    }
    if (started && WaitForLongOperation(context, static_cast<std::int64_t>(limitMinutes) * 60000, callback, value,
                                        nullptr) == result::Ok)
        return true;
    PostErrorReport(context);
    return false;
}

namespace waits_cpp {
bool StartedOrNotReady(DriverContext* context, const std::uint8_t* cdb, int length) {
    if (ExecuteCommand(context, length, cdb, 0, datadir::None, -1, true))
        return true;
    return SenseKeyOf(context) == 2;
}
}  // namespace waits_cpp

bool SyncCacheAndWait(DriverContext* context, std::int32_t limitMinutes, ProgressFunction callback,
                      std::uint32_t value) {
    std::uint8_t cdb[10] = {0x35, 0x02};
    if (waits_cpp::StartedOrNotReady(context, cdb, 10) &&
        WaitForLongOperation(context, static_cast<std::int64_t>(limitMinutes) * 60000, callback, value, nullptr) ==
            result::Ok)
        return true;
    PostErrorReport(context);
    return false;
}

bool FormatAndWait(DriverContext* context, const std::uint8_t* descriptor8, std::int32_t limitMinutes,
                   ProgressFunction callback, std::uint32_t value) {
    bool started = FormatUnit(context, descriptor8, true) || SenseKeyOf(context) == 2;
    if (started && WaitForLongOperation(context, static_cast<std::int64_t>(limitMinutes) * 60000, callback, value,
                                        nullptr) == result::Ok)
        return true;
    PostErrorReport(context);
    return false;
}

namespace waits_cpp {
bool SettleAfterSync(DriverContext* context, std::int32_t seconds, ProgressFunction callback, std::uint32_t value) {
    WaitStatus status;
    if (!WaitUntilReadyNoMedium(context, seconds * 1000, 50, callback, value, &status)) {
        PostErrorReport(context);
        return false;
    }
    return ReadDiscInfoRetry(context, 4);
}
}  // namespace waits_cpp

bool SyncCacheTimed(MediumStrategy* strategy, std::int32_t seconds) {
    DriverContext* context = strategy->context;
    std::uint32_t kept = GetCommandTimeout(context, 0x35);
    SetCommandTimeout(context, 0x35, static_cast<std::uint32_t>(seconds));
    std::uint8_t cdb[10] = {0x35};
    bool ok = ExecuteCommand(context, 10, cdb, 0, datadir::None, -1, true);
    SetCommandTimeout(context, 0x35, kept);
    if (!ok)
        return false;
    return waits_cpp::SettleAfterSync(context, seconds, nullptr, 0);
}

bool SyncCacheImmediate(MediumStrategy* strategy, std::int32_t seconds, ProgressFunction callback,
                        std::uint32_t value) {
    DriverContext* context = strategy->context;
    std::uint8_t cdb[10] = {0x35, 0x02};
    if (!ExecuteCommand(context, 10, cdb, 0, datadir::None, -1, true))
        return false;
    return waits_cpp::SettleAfterSync(context, seconds, callback, value);
}

bool CloseSessionAndSettle(DriverContext* context) {
    std::uint8_t cdb[10] = {0x5B, 0x00, 0x02};
    WaitStatus status;
    bool ok = ExecuteCommand(context, 10, cdb, 0, datadir::None, -1, true) && context->record &&
              context->record->operations.WaitReady &&
              context->record->operations.WaitReady(context, 4, 4, nullptr, 0, &status, nullptr, 0) &&
              ReadDiscInfoRetry(context, 4);
    if (!ok)
        PostErrorReport(context);
    return ok;
}

}  // namespace scsi
