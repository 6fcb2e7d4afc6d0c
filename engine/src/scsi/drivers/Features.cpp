// GET CONFIGURATION, the per-drive feature cache, profile tests and the medium index of the disc in the drive.
#include "scsi/drivers/Features.h"

#include "scsi/devices/ByteOrder.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/TocCommands.h"
#include "scsi/transport/EngineHost.h"
#include "vexa/DiscTypes.h"

#include <algorithm>
#include <cstring>

namespace scsi {

bool MMCGetConfiguration(DriverContext* context, int requestType, std::uint16_t startingFeature,
                         std::vector<std::uint8_t>* out, std::uint32_t minimumLength, bool useMinimum,
                         int timeoutSeconds) {
    out->clear();
    std::uint8_t cdb[10] = {0x46, static_cast<std::uint8_t>(requestType & 0x03)};
    WriteBE16(cdb + 2, startingFeature);
    WriteBE16(cdb + 7, 8);
    if (!ExecuteCommand(context, 10, cdb, 8, datadir::In, timeoutSeconds, true)) {
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    std::uint32_t total = ReadBE16(reply + 2) + 4;
    if (total < minimumLength) {
        PostTrace(context, msgid::TraceCommand, HexDumpText(reply, 8, 8));
        return false;
    }
    std::uint32_t length = useMinimum ? minimumLength : total;
    WriteBE16(cdb + 7, length);
    if (!ExecuteCommand(context, 10, cdb, length, datadir::In, timeoutSeconds, true)) {
        PostErrorReport(context);
        return false;
    }
    reply = TransferBufferOf(context);
    out->assign(reply, reply + length);
    WriteBE32(out->data(), length - 4);
    return true;
}

bool LoadFeatureCache(DriverContext* context) {
    std::vector<std::uint8_t> reply;
    if (!MMCGetConfiguration(context, 0, 0, &reply, 8, false, 15))
        return false;
    PostTrace(context, msgid::TraceCommand, HexDumpText(reply.data(), reply.size(), 8));
    FeatureCache& cache = context->features;
    std::uint16_t profile = static_cast<std::uint16_t>(ReadBE16(reply.data() + 6));
    std::size_t end = std::min<std::size_t>(reply.size(), 4 + static_cast<std::size_t>(ReadBE32(reply.data())));
    for (std::size_t at = 8; at + 4 <= end;) {
        std::uint32_t code = ReadBE16(reply.data() + at);
        std::size_t length = 4u + reply[at + 3];
        if (at + length > end)
            break;
        if (code < FeatureCache::kCodes && cache.state[code] == FeatureCache::NotAsked) {
            std::vector<std::uint8_t> entry(8 + length, 0);
            WriteBE32(entry.data(), static_cast<std::uint32_t>(reply[at + 3] + 8u));
            WriteBE16(entry.data() + 6, profile);
            std::memcpy(entry.data() + 8, reply.data() + at, length);
            cache.entries[code] = std::move(entry);
            cache.state[code] = FeatureCache::Cached;
        }
        at += length;
    }
    return true;
}

bool GetFeature(DriverContext* context, std::uint16_t code, std::vector<std::uint8_t>* out,
                std::uint32_t minimumLength) {
    out->clear();
    if (code >= FeatureCache::kCodes)
        return MMCGetConfiguration(context, 2, code, out, minimumLength, false, -1);
    FeatureCache& cache = context->features;
    if (!cache.loaded) {
        if (!LoadFeatureCache(context)) {
            std::vector<std::uint8_t> probe;
            if (!MMCGetConfiguration(context, 2, 0x0001, &probe, 8, true, 10))
                cache.state.fill(FeatureCache::Absent);
        }
        cache.loaded = true;
    }
    switch (cache.state[code]) {
    case FeatureCache::Cached: {
        const std::vector<std::uint8_t>& entry = cache.entries[code];
        if (4 + ReadBE32(entry.data()) < minimumLength)
            return false;
        *out = entry;
        return true;
    }
    case FeatureCache::NotAsked: {
        std::vector<std::uint8_t> reply;
        if (!MMCGetConfiguration(context, 2, code, &reply, minimumLength, false, 1)) {
            cache.state[code] = FeatureCache::Absent;
            return false;
        }
        cache.entries[code] = reply;
        cache.state[code] = FeatureCache::Cached;
        PostTrace(context, msgid::TraceCommand, HexDumpText(reply.data(), reply.size(), 8));
        *out = std::move(reply);
        return true;
    }
    default:
        return false;
    }
}

bool HasProfile(DriverContext* context, std::uint16_t profile) {
    std::vector<std::uint8_t> reply;
    if (!GetFeature(context, 0x0000, &reply, 16)) {
        PostErrorReport(context);
        return false;
    }
    std::size_t count = reply[11] / 4u;
    for (std::size_t i = 0; i < count && 12 + 4 * i + 2 <= reply.size(); ++i)
        if (ReadBE16(reply.data() + 12 + 4 * i) == profile)
            return true;
    return false;
}

std::int32_t MediumIndexOfBookType(std::int32_t bookType) {
    switch (bookType) {
    case 0: return 3;
    case 1: return 4;
    case 2: return 5;
    case 3: return 7;
    case 9: return 8;
    case 10: return 6;
    case 14: return 9;
    default: return -1;
    }
}

std::int32_t MediumIndexOfProfile(std::uint16_t profile) {
    switch (profile) {
    case 0x0008: return 0;
    case 0x0009: return 1;
    case 0x000A: return 2;
    case 0x0010: return 3;
    case 0x0012: return 4;
    case 0x0011: return 5;
    case 0x001B: return 6;
    case 0x0014: return 7;
    case 0x001A: return 8;
    case 0x002B: return 9;
    case 0x0013: return 10;
    case 0x0015: return 11;
    case 0x0016: return 12;
    case 0x0040: return 13;
    case 0x0041: return 14;
    case 0x0042: return 15;
    case 0x0043: return 16;
    case 0x0050: return 17;
    case 0x0051: return 18;
    case 0x0052: return 19;
    default: return -1;
    }
}

const char* MediumClassName(std::int32_t classIndex) {
    switch (classIndex) {
    case 0: return "CD";
    case 1: return "DVD";
    case 2: return "BD";
    case 3: return "HDDVD";
    default: return "UNKNOWN";
    }
}

namespace features_cpp {
void SetMedium(MediumInfo* info, std::int32_t index) {
    info->mediumIndex = index;
    info->mediumName = vexa::DiscTypeText(index);
    info->classIndex = vexa::DiscTypeClass(index);
    info->className = MediumClassName(info->classIndex);
    info->rewritable = vexa::IsRewritableDiscType(index) ? 1 : 0;
}

// A feature that reads and is current (byte 10 bit 0 of its one-feature reply).
bool CurrentFeature(DriverContext* context, std::uint16_t code, std::uint32_t minimum, bool* readable) {
    std::vector<std::uint8_t> reply;
    *readable = MMCGetConfiguration(context, 2, code, &reply, minimum, true, -1);
    return *readable && reply.size() > 10 && (reply[10] & 0x01);
}
}  // namespace features_cpp

bool MMCGetMediumType(DriverContext* context, MediumInfo* info) {
    std::vector<std::uint8_t> reply;
    if (!MMCGetConfiguration(context, 2, 0x0001, &reply, 16, true, 30)) {
        PostErrorReport(context);
        return DvdMediumFromBookType(context, info);
    }
    std::uint16_t profile = static_cast<std::uint16_t>(ReadBE16(reply.data() + 6));
    if (profile == 0x0010)
        return DvdMediumFromBookType(context, info);
    features_cpp::SetMedium(info, MediumIndexOfProfile(profile));
    return true;
}

bool DvdMediumFromBookType(DriverContext* context, MediumInfo* info) {
    info->className = nullptr;
    bool readable = false;
    if (features_cpp::CurrentFeature(context, 0x001F, 12, &readable)) {
        std::vector<std::uint8_t> structure;
        if (MMCReadDvdStructure(context, 0, 0, 0, 0, &structure, 21, -1) && structure.size() > 4) {
            info->rewritable = 0;
            std::uint8_t byte = structure[4];
            std::int32_t index = -1;
            if (byte < 0xB0) {
                switch (byte >> 4) {
                case 0: index = 3; break;
                case 1: index = 4; break;
                case 2: index = 5; break;
                case 3: index = 10; break;
                case 9: index = 8; break;
                case 10: index = 6; break;
                default: break;
                }
            }
            info->mediumIndex = index;
            info->mediumName = vexa::DiscTypeText(index);
            info->classIndex = 1;
            info->className = "DVD";
            info->rewritable = vexa::IsRewritableDiscType(index) ? 1 : 0;
        }
    }
    if (info->className)
        return true;
    info->className = "CD";
    return CdMediumType(context, info);
}

bool CdMediumType(DriverContext* context, MediumInfo* info) {
    using features_cpp::SetMedium;
    const char* name = nullptr;
    info->mediumIndex = -1;
    info->rewritable = 0;
    const std::vector<std::uint8_t>& disc = info->discInformation;
    bool haveDisc = disc.size() >= 34;
    if (haveDisc && (disc[2] & 0x10)) {
        SetMedium(info, 2);
        name = info->mediumName;
    }
    bool readable37 = false;
    if (features_cpp::CurrentFeature(context, 0x0037, 16, &readable37)) {
        SetMedium(info, 2);
        name = info->mediumName;
    }
    if (!readable37) {
        std::vector<std::uint8_t> reply;
        if (MMCGetConfiguration(context, 2, 0x0021, &reply, 16, true, -1)) {
            bool readable = false;
            bool current = features_cpp::CurrentFeature(context, 0x0026, 12, &readable);
            if (!readable)
                current = features_cpp::CurrentFeature(context, 0x002C, 16, &readable);
            if (readable && current) {
                SetMedium(info, 2);
                name = info->mediumName;
            }
        }
    }
    if (!name) {
        if (haveDisc) {
            int status = disc[2] & 0x03;
            SetMedium(info, status == 2 ? 0 : status == 3 ? 2 : 1);
        } else {
            SetMedium(info, 0);
        }
    }
    info->classIndex = 0;
    info->className = "CD";
    return true;
}

}  // namespace scsi
