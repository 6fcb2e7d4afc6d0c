// Decoding sense data, its texts, the SCSI_ERROR report and the sense message to the host.
#include "scsi/drivers/Sense.h"

#include "SenseTexts.h"
#include "scsi/devices/ScsiDevice.h"
#include "scsi/transport/EngineHost.h"
#include "vexa/CPtr.h"

#include <algorithm>
#include <cstdio>

namespace scsi {

const std::uint8_t* SenseDataOf(DriverContext* context) {
    static const std::uint8_t kNoSense[32] = {};
    if (!context || !context->device || !context->device->GetSenseData())
        return kNoSense;
    return context->device->GetSenseData();
}

SenseInfo DecodeSense(const std::uint8_t* sense) {
    SenseInfo info;
    std::uint8_t code = sense[0] & 0x7F;
    if (code == 0x70 || code == 0x71) {
        info.Key = sense[2] & 0x0F;
        info.Asc = sense[12];
        info.Ascq = sense[13];
        if (sense[15] & 0x80)
            info.Progress = static_cast<std::int32_t>(sense[16]) << 8 | sense[17];
    } else if (code == 0x72 || code == 0x73) {
        info.Key = sense[1] & 0x0F;
        info.Asc = sense[2];
        info.Ascq = sense[3];
    }
    return info;
}

std::int32_t SenseKeyOf(DriverContext* context) { return DecodeSense(SenseDataOf(context)).Key; }

std::int32_t GetLastSense(DriverContext* context, SenseInfo* info) {
    SenseInfo decoded = DecodeSense(SenseDataOf(context));
    if (info)
        *info = decoded;
    return 0;
}

const char* SenseKeyText(std::int32_t key) {
    switch (key) {
    case 0: return "NO SENSE";
    case 1: return "RECOVERED ERROR";
    case 2: return "NOT READY";
    case 3: return "MEDIUM ERROR";
    case 4: return "HARDWARE ERROR";
    case 5: return "ILLEGAL REQUEST";
    case 6: return "UNIT ATTENTION";
    case 7: return "DATA PROTECT";
    case 8: return "BLANK CHECK";
    case 9: return "VENDOR SPECIFIC";
    case 10: return "COPY ABORTED";
    case 11: return "ABORTED COMMAND";
    case 13: return "VOLUME OVERFLOW";
    case 14: return "MISCOMPARE";
    default: return "UNKNOWN";
    }
}

const char* AscAscqText(std::int32_t asc, std::int32_t ascq) {
    if (asc < 0 || asc > 0xFF || ascq < 0 || ascq > 0xFF)
        return "UNKNOWN";
    auto code = static_cast<std::uint16_t>(asc << 8 | ascq);
    const AscText* end = kAscTexts + kAscTextCount;
    const AscText* found =
        std::lower_bound(kAscTexts, end, code, [](const AscText& row, std::uint16_t c) { return row.code < c; });
    return found != end && found->code == code ? found->text : "UNKNOWN";
}

std::int32_t SenseToResult(const SenseInfo& info) {
    if (info.Asc == 0x00 && info.Ascq == 0x00)
        return result::Ok;
    if (info.Asc == 0x00 && (info.Ascq == 0x16 || (info.Ascq >= 0x18 && info.Ascq <= 0x1C)))
        return result::NotReady;
    if (info.Asc == 0x04 && info.Ascq <= 0x09)
        return result::NotReady;
    if (info.Asc == 0x3A && info.Ascq <= 0x04)
        return result::NoMedium;
    return result::GeneralError;
}

std::string HexDumpText(const std::uint8_t* bytes, std::size_t length, std::size_t perLine) {
    std::string text;
    if (perLine == 0)
        perLine = 8;
    char entry[4];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(entry, sizeof entry, "%02X ", bytes[i]);
        text += entry;
        if ((i + 1) % perLine == 0 || i + 1 == length)
            text += "\n";
    }
    return text;
}

vexa::IString* HexDump(DriverContext* context, const std::uint8_t* bytes, std::size_t length, std::size_t perLine) {
    EngineGlobal* engine = context && context->engine ? context->engine.get() : nullptr;
    return MakeEngineString(HexDumpText(bytes, length, perLine), engine);
}

std::string ScsiErrorReportText(DriverContext* context) {
    const std::uint8_t* sense = SenseDataOf(context);
    SenseInfo info = DecodeSense(sense);
    std::uint8_t code = sense[0] & 0x7F;
    bool known = code >= 0x70 && code <= 0x73;
    std::size_t dumpLength = known ? std::min<std::size_t>(sense[7] + 8u, 32) : 8;
    std::string dump = HexDumpText(sense, dumpLength, 8);
    int adapter = context && context->device ? context->device->GetAdapterIndex() : 0;
    int target = context && context->device ? context->device->GetTarget() : 0;
    std::string address = FormatText("[%d:%d]", adapter, target);
    if (known)
        return FormatText("SCSI_ERROR from %s: %s - %s(%1X:%02X/%02X)\nDump:\n%s", address.c_str(),
                          SenseKeyText(info.Key), AscAscqText(info.Asc, info.Ascq), static_cast<unsigned>(info.Key),
                          static_cast<unsigned>(info.Asc), static_cast<unsigned>(info.Ascq), dump.c_str());
    return FormatText("SCSI_ERROR from %s: UNKNOWN RESPONSE\nDump:\n%s", address.c_str(), dump.c_str());
}

vexa::IString* ScsiErrorReport(DriverContext* context) {
    EngineGlobal* engine = context && context->engine ? context->engine.get() : nullptr;
    return MakeEngineString(ScsiErrorReportText(context), engine);
}

void ReportSense(DriverContext* context) {
    SenseInfo info;
    if (context && context->record && context->record->operations.GetLastSense)
        context->record->operations.GetLastSense(context, &info);
    else
        GetLastSense(context, &info);
    std::int32_t code = SenseToResult(info);
    if (!context || !context->host || context->host->isMuted(code))
        return;
    auto parameters = vexa::CPtr<vexa::IMessageParameters>::adopt(context->host->createParameters());
    if (parameters) {
        parameters->set("%_SENSEKEY%", info.Key, paramtype::Integer);
        parameters->set("%_ASC%", info.Asc, paramtype::Integer);
        parameters->set("%_ASCQ%", info.Ascq, paramtype::Integer);
        std::string message = FormatText("%s: %s", SenseKeyText(info.Key), AscAscqText(info.Asc, info.Ascq));
        parameters->setText("%_MESSAGE%", message.c_str(), paramtype::String);
    }
    context->host->report(msgcat::DiscDetection, msglevel::Failed, code, parameters.get());
}

}  // namespace scsi
