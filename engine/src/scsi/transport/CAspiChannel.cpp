// Command channel: time-outs, synchronous execution with a bounded wait, asynchronous start and poll.
#include "scsi/transport/CAspiChannel.h"

#include "scsi/transport/AspiManager.h"
#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"

#include <algorithm>
#include <cstring>

namespace scsi {

namespace aspichannel_cpp {
int CdbLengthOfGroup(int group) {
    switch (group) {
    case 0:
        return 6;
    case 1:
        return 10;
    case 2:
        return 12;
    default:
        return 0;
    }
}
// Slice of the completion wait, so that the clock decides when it has lasted long enough.
constexpr std::int64_t kWaitSliceMs = 50;
}  // namespace aspichannel_cpp

CAspiChannel::CAspiChannel(std::uint16_t adapter, std::uint16_t target, std::uint16_t lun, std::uint16_t listIndex)
    : m_adapter(adapter), m_target(target), m_lun(lun), m_listIndex(listIndex) {}

CAspiChannel::~CAspiChannel() { ReleasePending(); }

void CAspiChannel::ReleasePending() {
    if (!m_pending)
        return;
    // The provider may still work on the block: an abort returns once it no longer touches it.
    if (m_pending->status.load() == srbstatus::Pending)
        Abort(m_pending.get());
    m_pending.reset();
}

std::int16_t CAspiChannel::GetDeviceType() {
    auto provider = AspiManager::Instance().Provider();
    if (!provider)
        return -1;
    SrbGetDeviceType srb;
    srb.adapter = static_cast<std::uint8_t>(m_adapter);
    srb.target = static_cast<std::uint8_t>(m_target);
    srb.lun = static_cast<std::uint8_t>(m_lun);
    std::uint32_t status = 0;
    AspiManager::Send(provider.get(), &srb, &status);
    m_lastStatus = status;
    if (status != srbstatus::Complete) {
        m_text = FormatText("No Device at %i", static_cast<int>(m_target));
        return -2;
    }
    m_text.clear();
    return srb.deviceType;
}

void CAspiChannel::GetSense(std::uint8_t* sense32) { std::memcpy(sense32, m_sense, kSenseLength); }

void CAspiChannel::SendTimeouts(std::uint32_t timeoutSeconds) {
    if (!AspiManager::Instance().IsPassThrough())
        return;
    auto provider = AspiManager::Instance().Provider();
    SrbTimeouts srb;
    srb.adapter = static_cast<std::uint8_t>(m_adapter);
    srb.flags = srbflag::SetTimeouts;
    srb.target = static_cast<std::uint8_t>(m_target);
    srb.lun = 0xFF;
    srb.timeout = timeoutSeconds * 2;
    AspiManager::Send(provider.get(), &srb, nullptr);
}

bool CAspiChannel::FillExecute(SrbExecute& srb, int group, std::uint8_t flags, std::uint32_t length,
                               std::uint8_t* buffer, const std::uint8_t* cdb) {
    int cdbLength = aspichannel_cpp::CdbLengthOfGroup(group);
    if (cdbLength == 0) {
        m_text = FormatText("SCSI I/O: Wrong GroupCode (%d)\n", group);
        return false;
    }
    srb.adapter = static_cast<std::uint8_t>(m_adapter);
    srb.flags = flags;
    srb.target = static_cast<std::uint8_t>(m_target);
    srb.lun = static_cast<std::uint8_t>(m_lun);
    srb.bufferLength = length;
    srb.buffer = buffer;
    srb.senseLength = kSenseLength;
    srb.cdbLength = static_cast<std::uint8_t>(cdbLength);
    std::memcpy(srb.cdb, cdb, static_cast<std::size_t>(cdbLength));
    return true;
}

void CAspiChannel::TakeResult(const SrbExecute& srb) {
    std::memcpy(m_sense, srb.sense, kSenseLength);
    m_osError = srb.osError;
}

void CAspiChannel::SetFailureText(std::uint32_t status, std::uint32_t length, bool withLength) {
    switch (status) {
    case srbstatus::Aborted:
        m_text = "SCSI I/O: Aborted Command\n";
        break;
    case srbstatus::InvalidHostAdapter:
        m_text = FormatText("SCSI I/O: Invalid HostAdapter (%d)\n", static_cast<int>(m_listIndex));
        break;
    case srbstatus::InvalidSrb:
        m_text = "SCSI I/O: Invalid SRB\n";
        break;
    case srbstatus::Busy:
        m_text = "SCSI I/O: Aspi is busy\n";
        break;
    case srbstatus::BufferTooBig:
        m_text = withLength ? FormatText("SCSI I/O: Buffer to big (%li)\n", static_cast<long>(length))
                            : std::string("SCSI I/O: Buffer to big\n");
        break;
    default:
        m_text = m_osError != 0 ? FormatText("OS Error:(%d)\n", static_cast<int>(m_osError))
                                : std::string("SCSI I/O: Error\n");
        break;
    }
}

bool CAspiChannel::Execute(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                           const std::uint8_t* cdb, std::uint32_t timeoutSeconds) {
    SendTimeouts(timeoutSeconds);
    SrbExecute srb;
    if (!FillExecute(srb, group, static_cast<std::uint8_t>(directionFlags | srbflag::EventNotify), length, buffer,
                     cdb))
        return false;
    srb.postEvent = &m_event;
    auto provider = AspiManager::Instance().Provider();
    std::uint32_t status = 0;
    if (!AspiManager::Send(provider.get(), &srb, &status))
        return false;
    if (status == srbstatus::Pending) {
        IClock& clock = Clock();
        std::int64_t deadline = clock.NowMs() + kCompletionWaitMs;
        bool timedOut = false;
        while (srb.status.load() == srbstatus::Pending) {
            std::int64_t now = clock.NowMs();
            if (now >= deadline) {
                timedOut = true;
                break;
            }
            m_event.Wait(std::min(deadline - now, aspichannel_cpp::kWaitSliceMs));
        }
        // Logged where the channel used to show a window.
        if (timedOut)
            TracePrintf("SCSI IO: SCSI TIMEOUT occurred");
        m_event.Reset();
        status = srb.status.load();
    }
    TakeResult(srb);
    m_lastStatus = status;
    if (status == srbstatus::Complete) {
        m_text.clear();
        return true;
    }
    if (status == srbstatus::Pending) {
        SrbAbort abort;
        abort.adapter = static_cast<std::uint8_t>(m_adapter);
        abort.toAbort = &srb;
        AspiManager::Send(provider.get(), &abort, nullptr);
        m_text = "SCSI I/O: Timeout\n";
        return false;
    }
    SetFailureText(status, length, true);
    return false;
}

bool CAspiChannel::Start(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                         const std::uint8_t* cdb, std::uint32_t timeoutSeconds) {
    SendTimeouts(timeoutSeconds);
    if (m_pending) {
        // One request at a time: the earlier one stays to be polled instead of being dropped.
        m_text = "Command pending...";
        return false;
    }
    auto srb = std::make_unique<SrbExecute>();
    if (!FillExecute(*srb, group, directionFlags, length, buffer, cdb))
        return false;
    auto provider = AspiManager::Instance().Provider();
    if (!provider)
        return false;
    m_pending = std::move(srb);
    std::uint32_t status = 0;
    AspiManager::Send(provider.get(), m_pending.get(), &status);
    m_startTime = Clock().CalendarSeconds();
    return true;
}

std::int16_t CAspiChannel::Poll() {
    if (!m_pending)
        return 0;
    std::uint32_t status = m_pending->status.load();
    if (status == srbstatus::Pending)
        return 1;
    TakeResult(*m_pending);
    m_lastStatus = status;
    std::uint32_t length = m_pending->bufferLength;
    m_startTime = 0;
    m_pending.reset();
    if (status == srbstatus::Complete) {
        m_text.clear();
        return 0;
    }
    SetFailureText(status, length, false);
    return -1;
}

std::uint32_t CAspiChannel::Abort(SrbExecute* srb) {
    auto provider = AspiManager::Instance().Provider();
    if (!provider)
        return srbstatus::Error;
    SrbAbort abort;
    abort.adapter = static_cast<std::uint8_t>(m_adapter);
    abort.toAbort = srb;
    std::uint32_t status = 0;
    AspiManager::Send(provider.get(), &abort, &status);
    return status;
}

std::uint32_t CAspiChannel::ResetDevice() {
    auto provider = AspiManager::Instance().Provider();
    if (!provider)
        return srbstatus::Error;
    SrbResetDevice reset;
    reset.adapter = static_cast<std::uint8_t>(m_adapter);
    reset.target = static_cast<std::uint8_t>(m_target);
    reset.lun = static_cast<std::uint8_t>(m_lun);
    std::uint32_t status = 0;
    AspiManager::Send(provider.get(), &reset, &status);
    return status;
}

ISCSIDeviceChannel* CAspiChannel::Clone() { return new CAspiChannel(m_adapter, m_target, m_lun, m_listIndex); }

}  // namespace scsi
