// READ TOC/PMA/ATIP in two steps, READ CAPACITY, disc, track and disc-structure information, TOC traces.
#include "scsi/drivers/TocCommands.h"

#include "scsi/devices/ByteOrder.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/Sense.h"
#include "scsi/transport/EngineHost.h"

#include <algorithm>
#include <cstring>

namespace scsi {

namespace toccommands_cpp {
void TocBlock(std::uint8_t* cdb, int format, std::uint32_t allocation) {
    std::memset(cdb, 0, 10);
    cdb[0] = 0x43;
    cdb[1] = (format == 2 || format == 3 || format == 4) ? 0x02 : 0x00;
    cdb[2] = static_cast<std::uint8_t>(format);
    cdb[6] = (format == 0 || format == 2) ? 1 : 0;
    WriteBE16(cdb + 7, allocation);
}
}  // namespace toccommands_cpp

bool MMCTocPmaAtip(DriverContext* context, int format, int descriptorSize, std::vector<std::uint8_t>* out,
                   std::int32_t* count) {
    using namespace toccommands_cpp;
    DebugOutput(FormatText("MMCTocPmaAtip 1 - nFormat  nDescSize nDescriptors: %d # %d # %d \n", format,
                           descriptorSize, count ? *count : 0));
    DebugOutput("MMCTocPmaAtip 1a - nInitialBufferSize: 4\n");
    out->clear();
    if (count)
        *count = 0;
    if (descriptorSize <= 0)
        return false;
    std::uint8_t cdb[10];
    TocBlock(cdb, format, 4);
    for (int i = 0; i < 10; ++i)
        DebugOutput(FormatText("MMCTocPmaAtip 2 - cmd1 [%d]: %d\n", i, static_cast<int>(static_cast<std::int8_t>(cdb[i]))));
    if (!ExecuteCommand(context, 10, cdb, 4, datadir::In, -1, true)) {
        DebugOutput("MMCTocPmaAtip 11\n");
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    for (int i = 0; i < 4; ++i)
        DebugOutput(FormatText("MMCTocPmaAtip 3 - data [%d]: %u\n", i, reply[i]));
    std::uint32_t length = ReadBE16(reply);
    DebugOutput(FormatText("MMCTocPmaAtip 4 - header length: %u\n", length));
    if (length == 0) {
        DebugOutput("MMCTocPmaAtip 10\n");
        PostErrorReport(context);
        return false;
    }
    std::int32_t descriptors = length >= 2 ? static_cast<std::int32_t>((length - 2) / static_cast<std::uint32_t>(descriptorSize)) : 0;
    std::uint32_t total = static_cast<std::uint32_t>(descriptors) * static_cast<std::uint32_t>(descriptorSize) + 4;
    DebugOutput(FormatText("MMCTocPmaAtip 5 - descriptors: %d\n", descriptors));
    DebugOutput(FormatText("MMCTocPmaAtip 6 - rest: %u\n", length >= 2 ? (length - 2) % static_cast<std::uint32_t>(descriptorSize) : 0));
    DebugOutput(FormatText("MMCTocPmaAtip 6 - nLength2: %u\n", total));
    if (total > 4) {
        DebugOutput("MMCTocPmaAtip 7\n");
        TocBlock(cdb, format, total);
        for (int i = 0; i < 10; ++i)
            DebugOutput(FormatText("MMCTocPmaAtip 8 - cmd2 [%d]: %d\n", i, static_cast<int>(static_cast<std::int8_t>(cdb[i]))));
        if (!ExecuteCommand(context, 10, cdb, total, datadir::In, -1, true)) {
            DebugOutput("MMCTocPmaAtip 10\n");
            PostErrorReport(context);
            return false;
        }
        DebugOutput("MMCTocPmaAtip 8\n");
    }
    reply = TransferBufferOf(context);
    out->assign(reply, reply + total);
    if (count)
        *count = descriptors;
    PostTrace(context, msgid::TraceTocData, HexDumpText(cdb, 10, 10));
    PostTrace(context, msgid::TraceTocData, HexDumpText(out->data(), 4, 4));
    if (total > 4)
        PostTrace(context, msgid::TraceTocData,
                  HexDumpText(out->data() + 4, total - 4, static_cast<std::size_t>(descriptorSize)));
    DebugOutput(FormatText("MMCTocPmaAtip 9 - nInitialBufferSize: %u\n", total));
    return true;
}

bool MMCReadToc(DriverContext* context, std::vector<std::uint8_t>* out, std::int32_t* count) {
    if (MMCTocPmaAtip(context, 0, 8, out, count))
        return true;
    PostErrorReport(context);
    return false;
}

bool MMCReadFullToc(DriverContext* context, std::vector<std::uint8_t>* out, std::int32_t* count) {
    if (MMCTocPmaAtip(context, 2, 11, out, count))
        return true;
    PostErrorReport(context);
    return false;
}

bool MMCReadPma(DriverContext* context, std::vector<std::uint8_t>* out, std::int32_t* count) {
    if (MMCTocPmaAtip(context, 3, 11, out, count))
        return true;
    PostErrorReport(context);
    return false;
}

int MMCReadCDText(DriverContext* context, std::vector<std::uint8_t>* packs, std::int32_t* count) {
    DebugOutput(FormatText("MMCReadCDText 1 - nCount: %d\n", count ? *count : 0));
    std::vector<std::uint8_t> reply;
    std::int32_t found = 0;
    packs->clear();
    if (count)
        *count = 0;
    if (!MMCTocPmaAtip(context, 5, 18, &reply, &found)) {
        DebugOutput("MMCReadCDText 5\n");
        PostErrorReport(context);
        return 0;
    }
    DebugOutput(FormatText("MMCReadCDText 2 - nCount: %d\n", found));
    if (found == 0) {
        DebugOutput("MMCReadCDText 4\n");
        return 0;
    }
    DebugOutput("MMCReadCDText 3\n");
    packs->assign(reply.begin() + 4, reply.end());
    if (count)
        *count = found;
    return 1;
}

bool MMCReadSessionInfo(DriverContext* context, std::uint8_t* out12) {
    std::uint8_t cdb[10];
    toccommands_cpp::TocBlock(cdb, 1, 12);
    if (!ExecuteCommand(context, 10, cdb, 12, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    std::memcpy(out12, TransferBufferOf(context), 12);
    return true;
}

const std::uint8_t* FindTocEntry(const std::uint8_t* descriptors, std::size_t byteCount, std::int64_t lba) {
    const std::uint8_t* found = descriptors;
    for (std::size_t at = 0; at + 8 <= byteCount; at += 8) {
        const std::uint8_t* d = descriptors + at;
        std::int64_t address = static_cast<std::int64_t>(d[5]) * 4500 + d[6] * 75 + d[7] - 150;
        if (address > lba)
            break;
        found = d;
    }
    return found;
}

bool MMCReadCapacity(DriverContext* context, std::uint32_t* lastLba) {
    std::uint8_t cdb[10] = {0x25};
    if (!ExecuteCommand(context, 10, cdb, 8, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    *lastLba = ReadBE32(TransferBufferOf(context));
    return true;
}

bool MMCReadDiscInfo(DriverContext* context, std::vector<std::uint8_t>* out, bool clearSessionFields,
                     bool reportFailure) {
    std::uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
    out->clear();
    if (!ExecuteCommand(context, 10, cdb, 34, datadir::In, -1, true)) {
        if (reportFailure)
            PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    out->assign(reply, reply + 34);
    if (clearSessionFields) {
        (*out)[9] = 0;
        (*out)[10] = 0;
        (*out)[11] = 0;
    }
    (*out)[32] = 0;
    return true;
}

bool MMCReadTrackInfo(DriverContext* context, std::uint32_t address, int addressType, std::uint8_t* out34) {
    std::uint8_t cdb[10] = {0x52, static_cast<std::uint8_t>(addressType & 0x01)};
    WriteBE32(cdb + 2, address);
    WriteBE16(cdb + 7, 34);
    if (!ExecuteCommand(context, 10, cdb, 34, datadir::In, -1, true)) {
        std::memset(out34, 0, 34);
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    std::memcpy(out34, reply, 34);
    std::uint32_t valid = ReadBE16(reply) + 2;
    if (valid < 34)
        std::memset(out34 + valid, 0, 34 - valid);
    return true;
}

bool MMCReadTrackInfoFull(DriverContext* context, std::uint32_t address, int addressType, std::uint8_t* out40) {
    if (!MMCReadTrackInfo(context, address, addressType, out40)) {
        std::memset(out40, 0, 40);
        return false;
    }
    std::uint32_t valid = ReadBE16(out40) + 2;
    if (valid < 40) {
        std::memset(out40 + 34, 0, 6);
        return true;
    }
    std::uint8_t cdb[10] = {0x52, static_cast<std::uint8_t>(addressType & 0x01)};
    WriteBE32(cdb + 2, address);
    WriteBE16(cdb + 7, 40);
    if (!ExecuteCommand(context, 10, cdb, 40, datadir::In, -1, true)) {
        std::memset(out40, 0, 40);
        PostErrorReport(context);
        return false;
    }
    std::memcpy(out40, TransferBufferOf(context), 40);
    return true;
}

bool MMCReadDiscStructure(DriverContext* context, int mediaType, int format, int layer, std::uint32_t address,
                          int agid, std::vector<std::uint8_t>* out, std::uint32_t minimumLength, int timeoutSeconds) {
    std::uint8_t cdb[12] = {0xAD, static_cast<std::uint8_t>(mediaType & 0x0F)};
    WriteBE32(cdb + 2, address);
    cdb[6] = static_cast<std::uint8_t>(layer);
    cdb[7] = static_cast<std::uint8_t>(format);
    WriteBE16(cdb + 8, 4);
    cdb[10] = static_cast<std::uint8_t>(agid << 6);
    out->clear();
    if (!ExecuteCommand(context, 12, cdb, 4, datadir::In, timeoutSeconds, true)) {
        PostErrorReport(context);
        return false;
    }
    std::uint32_t total = ReadBE16(TransferBufferOf(context)) + 2;
    if (total < minimumLength)
        return false;
    WriteBE16(cdb + 8, total);
    if (!ExecuteCommand(context, 12, cdb, total, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    out->assign(reply, reply + total);
    return true;
}

bool MMCReadDvdStructure(DriverContext* context, int format, int layer, std::uint32_t address, int agid,
                         std::vector<std::uint8_t>* out, std::uint32_t minimumLength, int timeoutSeconds) {
    return MMCReadDiscStructure(context, 0, format, layer, address, agid, out, minimumLength, timeoutSeconds);
}

bool MMCReadBdDiscInfo(DriverContext* context, std::vector<std::uint8_t>* out, std::uint32_t length) {
    std::uint8_t cdb[12] = {0xAD, 0x01};
    WriteBE16(cdb + 8, length);
    out->clear();
    if (!ExecuteCommand(context, 12, cdb, length, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    if (ReadBE16(reply) + 2 != length)
        return false;
    out->assign(reply, reply + length);
    return true;
}

bool MMCReadBdDiscInfo64(DriverContext* context, std::vector<std::uint8_t>* out, int timeoutSeconds) {
    std::uint8_t cdb[12] = {0xAD, 0x01};
    WriteBE16(cdb + 8, 64);
    out->clear();
    if (!ExecuteCommand(context, 12, cdb, 64, datadir::In, timeoutSeconds, true)) {
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    out->assign(64, 0);
    std::memcpy(out->data(), reply, std::min<std::uint32_t>(64, ReadBE16(reply)));
    return true;
}

std::int32_t TrackModeCode(std::int32_t kind, std::int32_t sectorType) {
    switch (sectorType) {
    case 8:
        return 1;
    case 10:
        return 2;
    case 13:
        return 3;
    case -3:
        return 15;
    default:
        break;
    }
    if (kind == 1 || kind == 2)
        return 3;
    if (kind == 3)
        return 4;
    return -1;
}

std::int32_t SessionModeCode(std::int32_t kind) {
    if (kind == 1 || kind == 2)
        return 0;
    if (kind == 3)
        return 4;
    return -1;
}

bool TraceTocAndBuildTrackList(DriverContext* context, IWriteSession* session, TrackList& list) {
    IWriteDisc* disc = session ? session->Disc() : nullptr;
    list.SetDiscKind(disc && disc->Type() == 0x20 ? 2 : 1);
    std::string text = "TOC\nTrack\tStart\tEnd\tLength\tPregap\tPostgap\n";
    std::int64_t running = session ? session->StartAddress() : 0;
    std::int32_t tracks = session ? session->TrackCount() : 0;
    for (std::int32_t i = 0; i < tracks; ++i) {
        IWriteTrack* track = session->Track(i);
        if (!track)
            continue;
        std::int64_t pregapLength = track->PregapLength();
        running += pregapLength;
        MsfTriple pregap;
        if (!(i == 0 && session->Number() == 1))
            LbaToMsfTriple(pregap, static_cast<std::int32_t>(pregapLength - 150));
        MsfTriple start;
        LbaToMsfTriple(start, static_cast<std::int32_t>(running - 150));
        std::int16_t mode = static_cast<std::int16_t>(TrackModeCode(track->Kind(), track->SectorType()));
        TrackEntry entry(static_cast<std::int16_t>(track->Number()), mode, start,
                         static_cast<std::int32_t>(track->Length()), 0);
        entry.pregap = pregap;
        text += FormatText("%02d\t%05d\t%05lld\t%05d\t%05d\t%05d\n", i, static_cast<int>(running),
                           static_cast<long long>(running + track->Length()), MsfToFrames(entry.length),
                           MsfToFrames(entry.pregap), MsfToFrames(entry.postgap));
        running += track->Length();
        list.Append(entry);
    }
    text += FormatText("Length:%d\n", MsfToFrames(list.TotalLength()));
    PostTrace(context, msgid::TraceCommand, text);
    return list.CheckConsistency();
}

}  // namespace scsi
