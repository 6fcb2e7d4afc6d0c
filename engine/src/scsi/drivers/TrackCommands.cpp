// Cue sheets, sector transfer sizes, raw sector expansion, track and session closing, reservations, OPC.
#include "scsi/drivers/TrackCommands.h"

#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/ScsiDevice.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/TocCommands.h"
#include "scsi/drivers/Waits.h"
#include "scsi/transport/EngineHost.h"
#include "vexa/DiscTypes.h"

#include <algorithm>
#include <cstring>

namespace scsi {

namespace trackcommands_cpp {

std::uint8_t DataForm(IWriteTrack* track, std::int32_t sectorMode) {
    static const std::uint8_t mode1[6] = {0x11, 0x1D, 0x11, 0x1D, 0x10, 0x10};
    static const std::uint8_t mode2Xa[6] = {0x31, 0x3D, 0x31, 0x3D, 0x30, 0xFF};
    static const std::uint8_t mode2[6] = {0x21, 0x2D, 0x21, 0x2D, 0x20, 0xFF};
    static const std::uint8_t audio[6] = {0x00, 0x0C, 0x00, 0x0C, 0x00, 0xFF};
    if (sectorMode < 0 || sectorMode > 5)
        return 0xFF;
    switch (track->Kind()) {
    case 1:
        return mode1[sectorMode];
    case 2: {
        std::int32_t sub = track->DataSubKind();
        if (sub == 9)
            return mode2Xa[sectorMode];
        if (sub == 11 || sub == 13 || sub == 14)
            return mode2[sectorMode];
        return 0xFF;
    }
    case 3:
        return audio[sectorMode];
    default:
        return 0xFF;
    }
}

std::uint8_t BoundaryForm(IWriteTrack* track) {
    if (!track)
        return 0x01;
    return track->Kind() == 1 ? 0x14 : track->Kind() == 2 ? 0x24 : 0x01;
}

void PutMsf(std::uint8_t* at, std::int64_t lba) {
    std::int64_t n = lba + 150;
    std::int64_t m = n / 4500;
    at[0] = static_cast<std::uint8_t>(m);
    at[1] = static_cast<std::uint8_t>((n - m * 4500) / 75);
    at[2] = static_cast<std::uint8_t>(vexa::LbaToMsfFrame(lba));
}

}  // namespace trackcommands_cpp

std::int32_t BuildCueSheet(MediumStrategy* strategy, std::int32_t sectorMode, IWriteSession* session,
                           std::uint8_t* out, bool plainLeadIn, std::uint8_t leadInForm, std::uint8_t leadOutForm) {
    using namespace trackcommands_cpp;
    std::memset(out, 0, 800);
    if (!session)
        return 0;
    std::int32_t count = session->TrackCount();
    // 99 tracks with two entries each and the lead-in and lead-out fill the 800 bytes.
    if (count <= 0 || count > 99)
        return 0;
    IWriteTrack* first = session->Track(0);
    IWriteTrack* last = session->Track(count - 1);
    if (!first || !last)
        return 0;
    std::uint8_t leadInControl = plainLeadIn ? 0 : static_cast<std::uint8_t>(first->Control() << 4);
    int slot = 0;
    auto entry = [&](std::uint8_t controlAdr, std::uint8_t number, std::uint8_t index, std::uint8_t form,
                     std::int64_t lba) {
        std::uint8_t* e = out + 8 * slot++;
        e[0] = controlAdr;
        e[1] = number;
        e[2] = index;
        e[3] = form;
        e[4] = 0;
        PutMsf(e + 5, lba);
    };
    entry(static_cast<std::uint8_t>(leadInControl | 0x01), 0, 0, leadInForm == 0xFF ? BoundaryForm(first) : leadInForm,
          -150);
    for (std::int32_t i = 0; i < count; ++i) {
        IWriteTrack* track = session->Track(i);
        if (!track)
            return 0;
        std::uint8_t form = DataForm(track, sectorMode);
        if (form == 0xFF)
            return 0;
        std::uint8_t controlAdr = static_cast<std::uint8_t>((track->Control() << 4) | 0x01);
        auto number = static_cast<std::uint8_t>(track->Number());
        std::int64_t start = track->StartAddress();
        bool firstOfDisc = i == 0 && session->Number() == 1;
        if (track->PregapLength() > 0 || firstOfDisc) {
            std::int64_t index0 = firstOfDisc ? -150 : start - track->PregapLength();
            if (index0 < start)
                entry(controlAdr, number, 0, form, index0);
        }
        entry(controlAdr, number, 1, form, start);
    }
    entry(static_cast<std::uint8_t>(leadInControl | 0x01), 0xAA, 1,
          leadOutForm == 0xFF ? BoundaryForm(last) : leadOutForm, last->StartAddress() + last->Length());
    std::int32_t length = slot * 8;
    PostTrace(strategy ? strategy->context : nullptr, msgid::TraceCommand,
              HexDumpText(out, static_cast<std::size_t>(length), 8));
    return length;
}

std::int32_t SaoSectorMode(std::int32_t writeKind) { return writeKind >= 0 && writeKind <= 3 ? writeKind : 5; }

std::uint32_t ReadSectorSize(const ReadRequest& request) {
    std::uint32_t flags = request.readFields & 0xFF;
    auto with = [&](std::uint32_t bit, std::uint32_t bytes) { return (flags & bit) ? bytes : 0u; };
    std::uint32_t size = 0;
    switch (request.sectorKind) {
    case 0:
    case -3:
        size = 2352;
        break;
    case 1:
        size = with(0x10, 2368);
        break;
    case 2:
    case 3:
        size = with(0x10, 2448);
        break;
    case 9:
        size = with(0x10, 2336) + with(0x20, 4) + with(0x80, 12);
        break;
    case 10:
        // Mode 2 form 1: its EDC and ECC are 280 bytes (4 + 276), so that all fields make 2352.
        size = with(0x10, 2048) + with(0x08, 280) + with(0x20, 4) + with(0x40, 8) + with(0x80, 12);
        break;
    case 11:
        size = with(0x10, 2056) + with(0x08, 288) + with(0x20, 4) + with(0x80, 12);
        break;
    case 12:
        size = with(0x10, 2328) + with(0x20, 4) + with(0x40, 8) + with(0x80, 12);
        break;
    case 13:
    case 14:
        size = with(0x10, 2336) + with(0x20, 4) + with(0x80, 12);
        break;
    default:
        size = with(0x10, 2048) + with(0x20, 4) + with(0x08, 288) + with(0x80, 12);
        break;
    }
    return size + with(0x02, 294) + with(0x04, 296);
}

std::uint32_t ExpandToRawSectors(DriverContext* context, std::uint32_t blocks, std::uint32_t blockSize) {
    if (context->writeMode != 4 || blockSize != 2048 || context->sectorMode != 0)
        return blockSize;
    std::uint8_t* buffer = TransferBufferOf(context);
    if (!buffer || static_cast<std::uint64_t>(blocks) * 2352 > context->device->TransferBufferSize())
        return blockSize;
    for (std::uint32_t i = blocks; i-- > 0;) {
        std::memmove(buffer + i * 2352 + 16, buffer + i * 2048, 2048);
        std::memset(buffer + i * 2352, 0, 16);
        std::memset(buffer + i * 2352 + 16 + 2048, 0, 288);
    }
    return 2352;
}

bool MMCCloseTrackSession(DriverContext* context, int function, std::uint32_t number, int timeoutSeconds) {
    std::uint8_t cdb[10] = {0x5B, 0x00, static_cast<std::uint8_t>(function & 0x07)};
    WriteBE16(cdb + 4, number);
    if (ExecuteCommand(context, 10, cdb, 0, datadir::None, timeoutSeconds, true))
        return true;
    PostErrorReport(context);
    return false;
}

bool MMCCloseTrackSessionImmediate(DriverContext* context, int function, std::uint32_t number) {
    std::uint8_t cdb[10] = {0x5B, 0x01, static_cast<std::uint8_t>(function & 0x07)};
    WriteBE16(cdb + 4, number);
    if (ExecuteCommand(context, 10, cdb, 0, datadir::None, -1, true))
        return true;
    PostErrorReport(context);
    return false;
}

bool CloseTrack(DriverContext* context, IWriteTrack* track) {
    return MMCCloseTrackSession(context, 1, track ? static_cast<std::uint32_t>(track->Number()) : 0, -1);
}

bool CloseTrackImmediate(DriverContext* context, IWriteTrack* track) {
    return MMCCloseTrackSessionImmediate(context, 1, track ? static_cast<std::uint32_t>(track->Number()) : 0);
}

bool CloseSessionOf(DriverContext* context, IWriteSession* session) {
    return MMCCloseTrackSession(context, 2, session ? static_cast<std::uint32_t>(session->Number()) : 0, -1);
}

bool CloseSessionOfImmediate(DriverContext* context, IWriteSession* session) {
    return MMCCloseTrackSessionImmediate(context, 2, session ? static_cast<std::uint32_t>(session->Number()) : 0);
}

bool CloseAndWait(DriverContext* context, int function, std::uint32_t number, std::int32_t limitMinutes,
                  ProgressFunction callback, std::uint32_t value) {
    bool started = MMCCloseTrackSessionImmediate(context, function, number) || SenseKeyOf(context) == 2;
    if (started && WaitForLongOperation(context, static_cast<std::int64_t>(limitMinutes) * 60000, callback, value,
                                        nullptr) == 0)
        return true;
    PostErrorReport(context);
    return false;
}

bool IsFinalSession(IWriteSession* session) {
    if (!session)
        return false;
    IWriteDisc* disc = session->Disc();
    return disc && disc->Finalize() && disc->LastSessionNumber() == session->Number();
}

bool IsFinalSessionOfTrack(IWriteTrack* track) { return track && IsFinalSession(track->Session()); }

bool MMCReserveTrack(DriverContext* context, std::uint32_t blocks) {
    std::uint8_t cdb[10] = {0x53};
    WriteBE32(cdb + 5, blocks);
    if (ExecuteCommand(context, 10, cdb, 0, datadir::None, -1, true))
        return true;
    PostErrorReport(context);
    return false;
}

bool MMCSendDiscStructure(DriverContext* context, int format, const std::uint8_t* data) {
    std::uint32_t length = ReadBE16(data) + 2;
    std::uint8_t* buffer = TransferBufferOf(context);
    if (!buffer || length > context->device->TransferBufferSize())
        return false;
    std::memcpy(buffer, data, length);
    std::uint8_t cdb[12] = {0xBF};
    cdb[7] = static_cast<std::uint8_t>(format);
    WriteBE16(cdb + 8, length);
    if (ExecuteCommand(context, 12, cdb, length, datadir::Out, -1, true))
        return true;
    PostErrorReport(context);
    return false;
}

bool PerformOpc(DriverContext* context, bool force) {
    std::uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
    if (!ExecuteCommand(context, 10, cdb, 34, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    std::uint32_t length = std::min<std::uint32_t>(ReadBE16(TransferBufferOf(context)), 0xFFFF);
    WriteBE16(cdb + 7, length);
    if (!ExecuteCommand(context, 10, cdb, length, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    std::uint8_t tables = length > 33 ? TransferBufferOf(context)[33] : 0;
    if (tables == 0 && !force)
        return true;
    std::uint8_t opc[10] = {0x54, 0x01};
    if (ExecuteCommand(context, 10, opc, 0, datadir::None, -1, true))
        return true;
    PostErrorReport(context);
    return false;
}

bool PerformOpcForced(DriverContext* context) { return PerformOpc(context, true); }
bool PerformOpcIfNeeded(DriverContext* context) { return PerformOpc(context, false); }

bool WriteZeroBlocks(MediumStrategy* strategy, std::int64_t from, std::int64_t to) {
    if (!strategy || !strategy->table || !strategy->table->Write || !strategy->table->GetBlocksPerWriteUnit)
        return false;
    std::int32_t count = strategy->table->GetBlocksPerWriteUnit(strategy);
    if (count <= 0)
        return false;
    std::uint8_t* buffer = TransferBufferOf(strategy->context);
    if (!buffer || static_cast<std::uint64_t>(count) * 2048 > strategy->context->device->TransferBufferSize())
        return false;
    std::memset(buffer, 0, static_cast<std::size_t>(count) * 2048);
    for (std::int64_t at = from; at < to; at += count)
        if (!strategy->table->Write(strategy, at, count, 2048, 0))
            return false;
    return true;
}

bool FlushCacheWithMessages(DriverContext* context, IWriteTrack* track, std::int32_t value) {
    DriverHost* host = context ? context->host.get() : nullptr;
    PostPlain(host, msgcat::Writing, msglevel::Notice, msgid::FlushingCache);
    if (context && context->device) {
        if (track) {
            IWriteSession* session = track->Session();
            bool lastOfSession = session && session->TrackCount() > 0 && session->Track(session->TrackCount() - 1) == track;
            context->device->FlushCache(1, 1, track->Number(), value, SessionModeCode(track->Kind()), lastOfSession);
        } else {
            context->device->FlushCache(1, 1, 0, value, 0, true);
        }
    }
    PostPlain(host, msgcat::Writing, msglevel::Notice, msgid::CacheFlushed);
    return true;
}

std::int32_t ProbeTrackDataMode(DriverContext* context, std::int64_t trackStart, const std::uint8_t* discInformation) {
    MediumStrategy* cdRom = context ? context->strategyObjects[0] : nullptr;
    if (cdRom && cdRom->table && cdRom->table->Read) {
        for (std::int32_t kind : {10, 12, 9}) {
            ReadRequest request;
            request.start = trackStart;
            request.count = 1;
            request.sectorKind = kind;
            request.readFields = 0x10;
            std::uint32_t got = 0, size = 0;
            std::vector<std::uint8_t> block(ReadSectorSize(request));
            if (cdRom->table->Read(cdRom, block.data(), static_cast<std::uint32_t>(block.size()), &request, &got, &size))
                return 2;
        }
    }
    if (discInformation && (discInformation[8] == 0x10 || discInformation[8] == 0x20))
        return 2;
    return 1;
}

}  // namespace scsi
