// MODE SENSE(10) and SELECT(10) of the drivers, page objects, write-type probes and the write parameters.
#include "scsi/drivers/ModePages.h"

#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/ScsiDevice.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/Speeds.h"
#include "scsi/transport/EngineHost.h"
#include "vexa/CPtr.h"

#include <algorithm>
#include <cstring>

namespace scsi {

CModePage_Impl* CModePage_Impl::Create(std::int32_t length, std::int32_t pageCode, std::int32_t subPage) {
    return new CModePage_Impl(length, pageCode, subPage);
}

namespace modepages_cpp {
void SenseBlock(std::uint8_t* cdb, int pageCode, int subpage, bool dbd, std::uint32_t allocation) {
    std::memset(cdb, 0, 10);
    cdb[0] = 0x5A;
    cdb[1] = dbd ? 0x08 : 0x00;
    cdb[2] = static_cast<std::uint8_t>(pageCode);
    cdb[3] = static_cast<std::uint8_t>(subpage < 0 ? 0 : subpage);
    WriteBE16(cdb + 7, allocation);
}

const char* kModeSenseFailed = "Mode sense failed";
}  // namespace modepages_cpp

bool MMCModeSense10(DriverContext* context, int pageCode, int maxPageLength, int subpage,
                    std::vector<std::uint8_t>* out) {
    using namespace modepages_cpp;
    out->clear();
    std::uint8_t cdb[10];
    bool dbd = false;
    SenseBlock(cdb, pageCode, subpage, false, 8);
    bool ok = ExecuteCommand(context, 10, cdb, 8, datadir::In, -1, true);
    if (!ok) {
        dbd = true;
        SenseBlock(cdb, pageCode, subpage, true, 8);
        ok = ExecuteCommand(context, 10, cdb, 8, datadir::In, -1, true);
    }
    if (!ok) {
        PostTrace(context, msgid::TraceCommand, HexDumpText(TransferBufferOf(context), 8, 8));
        PostErrorReport(context);
        if (SenseKeyOf(context) != 6)
            return false;
    }
    std::uint32_t length = ReadBE16(TransferBufferOf(context)) + 2;
    if (maxPageLength != -1)
        length = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(maxPageLength) + 8);
    SenseBlock(cdb, pageCode, subpage, dbd, length);
    if (!ExecuteCommand(context, 10, cdb, length, datadir::In, -1, true)) {
        PostTrace(context, msgid::TraceCommand,
                  HexDumpText(TransferBufferOf(context), std::min<std::uint32_t>(length, 8), 8));
        PostErrorReport(context);
        return false;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    out->assign(reply, reply + length);
    return true;
}

bool MMCModeSense10Large(DriverContext* context, int pageCode, int maxPageLength, int subpage,
                         std::vector<std::uint8_t>* out) {
    using namespace modepages_cpp;
    out->clear();
    std::uint32_t allocation = (maxPageLength == -1 || maxPageLength >= 7160)
                                   ? 7168u
                                   : static_cast<std::uint32_t>(maxPageLength) + 8;
    std::uint8_t cdb[10];
    SenseBlock(cdb, pageCode, subpage, false, allocation);
    bool ok = ExecuteCommand(context, 10, cdb, allocation, datadir::In, -1, true);
    if (!ok) {
        SenseBlock(cdb, pageCode, subpage, true, allocation);
        ok = ExecuteCommand(context, 10, cdb, allocation, datadir::In, -1, true);
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    std::uint32_t dataLength = ok ? ReadBE16(reply) : 0;
    if (!ok || dataLength > 7168 || dataLength + 2 > allocation) {
        PostTrace(context, msgid::TraceCommand, HexDumpText(reply, 8, 8));
        PostErrorReport(context);
        return false;
    }
    out->assign(reply, reply + dataLength + 2);
    return true;
}

bool FindModePage(DriverContext* context, const std::vector<std::uint8_t>& reply, int pageCode, int subpage,
                  std::size_t* offset, std::size_t* pageLength) {
    if (reply.size() < 8)
        return false;
    std::size_t usable = std::min<std::size_t>(reply.size(), ReadBE16(reply.data()) + 2u);
    std::size_t at = 8u + ReadBE16(reply.data() + 6);
    while (at + 2 <= usable) {
        std::uint8_t header = reply[at];
        bool spf = (header & 0x40) != 0;
        std::size_t span = spf ? (at + 4 <= usable ? ReadBE16(reply.data() + at + 2) + 4u : usable - at)
                               : reply[at + 1] + 2u;
        span = std::min(span, usable - at);
        bool match = (header & 0x3F) == pageCode && (!spf || subpage == -1 || subpage == reply[at + 1]);
        if (match) {
            *offset = at;
            *pageLength = span;
            return true;
        }
        if (span == 0)
            break;
        at += span;
    }
    PostTrace(context, msgid::TraceCommand, HexDumpText(reply.data(), usable, 8));
    return false;
}

bool PreparePageForSelect(DriverContext* context, std::vector<std::uint8_t>& reply, int pageCode, int subpage,
                          bool keepMediumType) {
    std::size_t offset = 0, length = 0;
    if (!FindModePage(context, reply, pageCode, subpage, &offset, &length))
        return false;
    reply[offset] &= 0x7F;
    if (!keepMediumType)
        reply[2] = 0;
    return true;
}

vexa::IInterface* GetModePage(DriverContext* context, std::int32_t pageCode, std::int32_t pageControl,
                              std::int32_t subpage) {
    (void)pageControl;
    std::vector<std::uint8_t> reply;
    std::size_t offset = 0, length = 0;
    if (!MMCModeSense10(context, pageCode, -1, subpage, &reply) ||
        !FindModePage(context, reply, pageCode, subpage, &offset, &length)) {
        PostPlain(context ? context->host.get() : nullptr, msgcat::Writing, msglevel::Notice, msgid::ModeSenseFailed);
        return nullptr;
    }
    CModePage_Impl* page =
        CModePage_Impl::Create(static_cast<std::int32_t>(length), pageCode, subpage < 0 ? reply[offset + 1] : subpage);
    std::memcpy(page->GetData(), reply.data() + offset, length);
    return static_cast<vexa::IModePage*>(page);
}

bool SelectModePage(DriverContext* context, vexa::IModePage* page, int flags) {
    std::vector<std::uint8_t> reply;
    std::size_t offset = 0, length = 0;
    bool large = (flags & 0x02) != 0;
    bool sensed = large ? MMCModeSense10Large(context, page->GetPageCode(), -1, page->GetSubPage(), &reply)
                        : MMCModeSense10(context, page->GetPageCode(), -1, page->GetSubPage(), &reply);
    if (sensed && FindModePage(context, reply, page->GetPageCode(), page->GetSubPage(), &offset, &length)) {
        std::memcpy(reply.data() + offset, page->GetData(),
                    std::min<std::size_t>(length, static_cast<std::size_t>(page->GetLength())));
        PreparePageForSelect(context, reply, page->GetPageCode(), page->GetSubPage(), (flags & 0x01) != 0);
        std::uint8_t* buffer = TransferBufferOf(context);
        if (buffer && reply.size() <= context->device->TransferBufferSize()) {
            std::memcpy(buffer, reply.data(), reply.size());
            std::uint8_t cdb[10] = {0x55, 0x10};
            WriteBE16(cdb + 7, static_cast<std::uint32_t>(reply.size()));
            if (ExecuteCommand(context, 10, cdb, static_cast<std::uint32_t>(reply.size()), datadir::Out, -1, true))
                return true;
            PostErrorReport(context);
            PostTrace(context, msgid::TraceCommand, HexDumpText(reply.data(), reply.size(), 8));
            if (SenseKeyOf(context) == 6)
                return true;
        }
    }
    if (context && context->host && !context->host->isMuted(msgid::ModeSelectFailed))
        context->host->report(msgcat::Writing, msglevel::Failed, msgid::ModeSelectFailed, nullptr);
    return false;
}

bool SetModePage(DriverContext* context, vexa::IInterface* object) {
    auto page = vexa::CPtr<vexa::IModePage>::adopt(vexa::query<vexa::IModePage>(object, vexa::iid::ModePage));
    if (!page)
        return false;
    return SelectModePage(context, page.get(), 0) || SelectModePage(context, page.get(), 1);
}

namespace modepages_cpp {
bool ReadPageThroughDriver(DriverContext* context, int pageCode, int maxPageLength, std::size_t minimum,
                           bool setLengthByte, std::vector<std::uint8_t>* out) {
    out->clear();
    vexa::IInterface* object = nullptr;
    if (context && context->record && context->record->operations.GetModePage)
        object = context->record->operations.GetModePage(context, pageCode, maxPageLength, -1);
    auto page = vexa::CPtr<vexa::IModePage>::adopt(vexa::query<vexa::IModePage>(object, vexa::iid::ModePage));
    if (object)
        object->Release();
    if (!page)
        return false;
    std::size_t length = static_cast<std::size_t>(page->GetLength());
    std::size_t size = std::max(length, minimum);
    out->assign(size, 0);
    std::memcpy(out->data(), page->GetData(), length);
    if (setLengthByte && size >= 2)
        (*out)[1] = static_cast<std::uint8_t>(size - 2);
    return true;
}
}  // namespace modepages_cpp

bool ReadCapabilitiesPage(DriverContext* context, std::vector<std::uint8_t>* out, int maxPageLength) {
    return modepages_cpp::ReadPageThroughDriver(context, 0x2A, maxPageLength, 33, true, out);
}

bool ReadCapabilitiesPageAll(DriverContext* context, std::vector<std::uint8_t>* out) {
    return ReadCapabilitiesPage(context, out, -1);
}

bool ReadCapabilitiesPageShort(DriverContext* context, std::vector<std::uint8_t>* out) {
    return ReadCapabilitiesPage(context, out, 22);
}

bool CachedCapabilitiesPage(DriverContext* context, std::vector<std::uint8_t>* out) {
    if (context->shortCapabilities.empty() && !ReadCapabilitiesPage(context, &context->shortCapabilities, 22))
        return false;
    *out = context->shortCapabilities;
    return true;
}

bool ReadWriteParametersPage(DriverContext* context, std::vector<std::uint8_t>* out) {
    return modepages_cpp::ReadPageThroughDriver(context, 0x05, -1, 56, false, out);
}

bool WriteWriteParametersPage(DriverContext* context, const std::vector<std::uint8_t>& image) {
    if (!context || !context->record || !context->record->operations.GetModePage ||
        !context->record->operations.SetModePage)
        return false;
    vexa::IInterface* object = context->record->operations.GetModePage(context, 0x05, 0, -1);
    auto page = vexa::CPtr<vexa::IModePage>::adopt(vexa::query<vexa::IModePage>(object, vexa::iid::ModePage));
    if (object)
        object->Release();
    if (!page)
        return false;
    std::memcpy(page->GetData(), image.data(),
                std::min<std::size_t>(image.size(), static_cast<std::size_t>(page->GetLength())));
    return context->record->operations.SetModePage(context, page.get());
}

bool ProbeWriteMode(DriverContext* context, int writeType, int multiSession, int trackMode, int dataBlockType) {
    std::vector<std::uint8_t> reply;
    std::size_t offset = 0, length = 0;
    bool ok = MMCModeSense10(context, 0x05, -1, 0, &reply) &&
              FindModePage(context, reply, 0x05, 0, &offset, &length) && length >= 5;
    if (ok) {
        std::uint8_t* page = reply.data() + offset;
        page[0] = 0x05;
        page[2] = static_cast<std::uint8_t>((page[2] & 0x80) | (writeType & 0x0F));
        page[3] = static_cast<std::uint8_t>((trackMode & 0x0F) | (multiSession << 6));
        page[4] = static_cast<std::uint8_t>((page[4] & 0xF0) | (dataBlockType & 0x0F));
        reply[2] = 0;
        std::uint8_t* buffer = TransferBufferOf(context);
        std::memcpy(buffer, reply.data(), reply.size());
        std::uint8_t cdb[10] = {0x55, 0x10};
        WriteBE16(cdb + 7, static_cast<std::uint32_t>(reply.size()));
        if (ExecuteCommand(context, 10, cdb, static_cast<std::uint32_t>(reply.size()), datadir::Out, -1, true) ||
            SenseKeyOf(context) == 6)
            return true;
    }
    if (context && context->host && !context->host->isMuted(msgid::ModeSelectFailed))
        context->host->report(msgcat::Writing, msglevel::Failed, msgid::ModeSelectFailed, nullptr);
    return false;
}

std::uint32_t WriteModeFlags(DriverContext* context) {
    if (context->writeModeFlags != 0)
        return context->writeModeFlags;
    std::uint32_t flags = 0;
    if (ProbeWriteMode(context, 1, 0, 4, 8))
        flags |= writemode::TrackAtOnce;
    if (ProbeWriteMode(context, 2, 0, 4, 8))
        flags |= writemode::SessionAtOnce;
    if (ProbeWriteMode(context, 3, 0, 4, 1)) {
        flags |= writemode::RawBlockType1;
        if (ProbeWriteMode(context, 3, 0, 4, 3))
            flags |= writemode::RawBlockType3;
    }
    context->writeModeFlags = flags;
    return flags;
}

bool ApplyWriteParameters(MediumStrategy* strategy, IAddressQuery* engineObject, const WriteSettings* options,
                          bool checkUnderrun, bool resetPage, bool cdSpeedFirst, bool streamingFirst) {
    DriverContext* context = strategy->context;
    context->sectorMode = 0;
    if (!options)
        return false;
    std::int32_t medium = MediumIndexOfStrategy(strategy);
    std::int32_t factor = options->speedFactor != 0
                              ? options->speedFactor
                              : static_cast<std::int32_t>(KbsToSpeedFactor(options->speedKbs, medium));
    bool speedSet = false;
    if (cdSpeedFirst)
        speedSet = SetWriteSpeed(strategy, options, engineObject ? engineObject->EndAddress(3) : 0, 3);
    if (streamingFirst && !speedSet)
        speedSet = SetWriteSpeed(strategy, options, engineObject ? engineObject->EndAddress(2) : 0, 2);
    if (!speedSet) {
        if (!context->device->SetSpeed(static_cast<std::int16_t>(factor == 0 ? 99 : factor))) {
            PostErrorReport(context);
            if (!SetWriteSpeed(strategy, options, 0, 2)) {
                if (context->host && !context->host->isMuted(msgid::SetSpeedFailed))
                    context->host->report(msgcat::Writing, msglevel::Failed, msgid::SetSpeedFailed, nullptr);
                return false;
            }
        }
    }
    std::vector<std::uint8_t> page;
    if (!ReadWriteParametersPage(context, &page))
        return false;
    if (resetPage) {
        std::uint8_t bufe = page[2] & 0x40;
        std::size_t clear = std::min<std::size_t>(page[1] >= 2 ? page[1] - 2u : 0u, 54);
        clear = std::min(clear, page.size() - 2);
        std::memset(page.data() + 2, 0, clear);
        page[14] = 0x00;
        page[15] = 0x96;
        page[2] = static_cast<std::uint8_t>(0x01 | bufe);
    }
    if (checkUnderrun) {
        std::vector<std::uint8_t> caps;
        if (ReadCapabilitiesPageShort(context, &caps) && caps.size() > 4 && (caps[4] & 0x80)) {
            if (options->noUnderrunProtection)
                page[2] &= static_cast<std::uint8_t>(~0x40);
            else
                page[2] |= 0x40;
        }
    }
    page[2] = static_cast<std::uint8_t>((page[2] & ~0x10) | (options->testWrite ? 0x10 : 0x00));
    if (!WriteWriteParametersPage(context, page))
        return false;
    std::vector<std::uint8_t> check;
    ReadWriteParametersPage(context, &check);
    return true;
}

}  // namespace scsi
