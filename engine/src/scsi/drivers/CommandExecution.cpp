// ExecuteCommand with its time-out swap and trace, the trace convention, INQUIRY and the ready check.
#include "scsi/drivers/CommandExecution.h"

#include "scsi/devices/ScsiCDRom.h"
#include "scsi/devices/ScsiDevice.h"
#include "scsi/drivers/Features.h"
#include "scsi/drivers/Sense.h"
#include "scsi/transport/EngineHost.h"

#include <cstring>

namespace scsi {

void PostTrace(DriverContext* context, std::int32_t id, const std::string& text) {
    if (context)
        PostText(context->host.get(), id, text);
}

void PostErrorReport(DriverContext* context) {
    if (context && context->host && !context->host->isMuted(msgid::TraceCommand))
        PostTrace(context, msgid::TraceCommand, ScsiErrorReportText(context));
}

std::uint8_t* TransferBufferOf(DriverContext* context) {
    return context && context->device ? context->device->TransferBuffer() : nullptr;
}

bool ExecuteCommand(DriverContext* context, int cdbLength, const std::uint8_t* cdb, std::uint32_t dataLength,
                    int direction, int timeoutSeconds, bool trace) {
    if (!context || !context->device)
        return false;
    ScsiDevice* device = context->device;
    bool swapped = timeoutSeconds >= 1;
    std::uint32_t kept = 0;
    if (swapped)
        kept = device->SetTimeout(cdb[0], static_cast<std::uint32_t>(timeoutSeconds));
    int dir = direction == datadir::In ? direction::In : direction == datadir::Out ? direction::Out : direction::None;
    std::int16_t status = device->Exec(cdbLength, cdb, dataLength, dir);
    if (swapped)
        device->SetTimeout(cdb[0], kept);
    if (status != 0) {
        if (trace) {
            PostTrace(context, msgid::TraceCommand,
                      HexDumpText(cdb, static_cast<std::size_t>(cdbLength), static_cast<std::size_t>(cdbLength)));
            if (device->GetOsError() != 0)
                PostTrace(context, msgid::TraceCommand, FormatText("OSError:%d.\n", static_cast<int>(device->GetOsError())));
        }
        return false;
    }
    if (trace) {
        SenseInfo info;
        GetLastSense(context, &info);
        if (info.Key == 6) {
            PostTrace(context, msgid::TraceCommand,
                      HexDumpText(cdb, static_cast<std::size_t>(cdbLength), static_cast<std::size_t>(cdbLength)));
            PostErrorReport(context);
        }
    }
    return true;
}

std::uint32_t GetCommandTimeout(DriverContext* context, std::uint8_t opcode) {
    return context && context->device ? context->device->GetTimeout(opcode) : 0;
}

void SetCommandTimeout(DriverContext* context, std::uint8_t opcode, std::uint32_t seconds) {
    if (!context)
        return;
    if (context->device)
        context->device->SetTimeout(opcode, seconds);
    if (context->reader)
        context->reader->SetTimeout(opcode, seconds);
}

bool MMCInquiry(DriverContext* context, std::uint8_t* out44) {
    std::uint8_t cdb[6] = {0x12, 0x00, 0x00, 0x00, 0x2C, 0x00};
    if (!ExecuteCommand(context, 6, cdb, 44, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    std::memcpy(out44, TransferBufferOf(context), 44);
    return true;
}

bool MMCUnitReady(DriverContext* context) {
    if (!context || !context->device)
        return false;
    if (context->device->IsReady())
        return true;
    PostErrorReport(context);
    return false;
}

std::uint8_t CanCloseTray(MediumStrategy* strategy) {
    if (!strategy || !strategy->context || !strategy->context->record)
        return 0;
    op::GetTrayCaps getCaps = strategy->context->record->operations.GetTrayCaps;
    TrayCaps caps;
    if (!getCaps || !getCaps(strategy->context, &caps))
        return 0;
    return caps.canClose;
}

std::int32_t CurrentMediumIndex(DriverContext* context) {
    // The medium identification that the disc information object carries (its medium fields).
    MediumInfo info;
    MMCGetMediumType(context, &info);
    return info.mediumIndex;
}

}  // namespace scsi
