// FORMAT UNIT with its parameter list, and READ FORMAT CAPACITIES in two steps.
#include "scsi/drivers/FormatCommands.h"

#include "scsi/drivers/CommandExecution.h"

#include <cstring>

namespace scsi {

bool FormatUnitWithCode(DriverContext* context, const std::uint8_t* descriptor8, int formatCode, bool immediate) {
    std::uint8_t cdb[6] = {0x04, static_cast<std::uint8_t>(0x10 | (formatCode & 0x0F))};
    std::uint8_t* list = TransferBufferOf(context);
    if (list) {
        list[0] = 0;
        list[1] = static_cast<std::uint8_t>(0x80 | (immediate ? 0x02 : 0x00));
        list[2] = 0;
        list[3] = 8;
        std::memcpy(list + 4, descriptor8, 8);
    }
    if (ExecuteCommand(context, 6, cdb, 12, datadir::Out, immediate ? -1 : 1800, true))
        return true;
    PostErrorReport(context);
    return false;
}

bool FormatUnit(DriverContext* context, const std::uint8_t* descriptor8, bool immediate) {
    return FormatUnitWithCode(context, descriptor8, 1, immediate);
}

bool ReadFormatCapacities(DriverContext* context, std::vector<std::uint8_t>* out) {
    out->clear();
    std::uint8_t cdb[10] = {0x23, 0, 0, 0, 0, 0, 0, 0, 4, 0};
    if (!ExecuteCommand(context, 10, cdb, 4, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    std::uint32_t length = TransferBufferOf(context)[3] + 4u;
    cdb[8] = static_cast<std::uint8_t>(length);
    cdb[7] = static_cast<std::uint8_t>(length >> 8);
    if (!ExecuteCommand(context, 10, cdb, length, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    out->assign(reply, reply + length);
    return true;
}

}  // namespace scsi
