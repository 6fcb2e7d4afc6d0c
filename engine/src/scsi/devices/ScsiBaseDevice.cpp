// The device base: opening a target, running command blocks, retries, asynchronous polling, texts.
#include "scsi/devices/ScsiBaseDevice.h"

#include "scsi/devices/DriverSelection.h"
#include "scsi/devices/ProfileFile.h"
#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"

#include <cstring>
#include <new>

namespace scsi {

const char* SenseKeyName(std::uint8_t senseKey) {
    static const char* const names[16] = {
        "No Sense",     "Recovered Error", "Not Ready",       "Medium Error",    "Hardware Error", "Illegal Request",
        "Unit Attention", "Data Protect",  "Blank Check",     "Device Busy",     "Copy Aborted",   "Aborted Command",
        "Equal",        "Volume Overflow", "Miscompare",      "Unknown Error"};
    return names[senseKey & 0x0F];
}

namespace scsibasedevice_cpp {
// Pairs of ASC/ASCQ that say the drive will answer again when asked later.
bool IsBecomingReady(std::uint8_t asc, std::uint8_t ascq) {
    if (asc == 0x04)
        return ascq == 0x01 || (ascq >= 0x04 && ascq <= 0x09);
    if (asc == 0x21)
        return ascq == 0x00 || ascq == 0x02;
    return (asc == 0x24 && ascq == 0x00) || (asc == 0x28 && ascq == 0x00);
}
}  // namespace scsibasedevice_cpp

ScsiBaseDevice::ScsiBaseDevice(ScsiManager* manager) : m_manager(manager) {
    m_ownSense.reset(new std::uint8_t[32]());
    m_sense = m_ownSense.get();
    m_timeouts.fill(kDefaultTimeout);
    if (manager)
        m_logFlag = manager->GetLogFlag();
    m_ownBuffer.reset(new (std::nothrow) std::uint8_t[kTransferBufferSize]());
    m_buffer = m_ownBuffer.get();
    m_bufferSize = m_buffer ? kTransferBufferSize : 0;
}

ScsiBaseDevice::~ScsiBaseDevice() { m_command.reset(); }

std::string ScsiBaseDevice::GetPath() { return VendorProduct(); }

std::string ScsiBaseDevice::VendorProduct() const {
    const char* text = reinterpret_cast<const char*>(m_inquiry.data() + 8);
    return std::string(text, strnlen(text, 24));
}

std::uint32_t ScsiBaseDevice::SetTimeout(std::uint8_t opcode, std::uint32_t seconds) {
    std::uint32_t previous = m_timeouts[opcode];
    m_timeouts[opcode] = seconds;
    return previous;
}

void ScsiBaseDevice::SetAllTimeouts(std::uint32_t seconds) { m_timeouts.fill(seconds); }

void ScsiBaseDevice::SetDataBuffer(std::uint8_t* buffer, std::uint32_t size) {
    m_ownBuffer.reset();
    m_buffer = buffer;
    m_bufferSize = buffer ? size : 0;
}

void ScsiBaseDevice::SetSenseBuffer(std::uint8_t* buffer) {
    m_ownSense.reset();
    m_sense = buffer;
}

void ScsiBaseDevice::SetErrorMessage(const char* key) { m_text = MessageText("ERROR", key); }

void ScsiBaseDevice::SetNotSupportedMessage() { m_text = MessageText("MESSAGE", "ERR_CW_NOT_SUPPORTED"); }

bool ScsiBaseDevice::Open(std::int16_t adapterIndex, std::int16_t target) {
    m_command = std::make_unique<AspiCmd>(adapterIndex, target, 0);
    std::int16_t type = m_command->GetDeviceType();
    if (type == -2) {
        m_text.clear();
        return false;
    }
    if (type == -1) {
        m_text = "DeviceType failed:" + m_command->GetErrorText();
        return false;
    }
    m_target = target;
    m_adapterIndex = adapterIndex;
    m_opened = 1;
    m_inquiry[0] = static_cast<std::uint8_t>((m_inquiry[0] & 0xE0) | (type & 0x1F));
    if (!Inquiry())
        return false;
    m_driverNumber = SelectDriver(*this);
    return true;
}

bool ScsiBaseDevice::RezeroUnit() {
    std::uint8_t cdb[6] = {0x01, 0, 0, 0, 0, 0};
    return Exec(6, cdb, 0, direction::None) == 0;
}

std::int16_t ScsiBaseDevice::TestUnitReady() {
    std::uint8_t cdb[6] = {0x00, 0, 0, 0, 0, 0};
    return Exec(6, cdb, 0, direction::None);
}

bool ScsiBaseDevice::Inquiry() {
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, kInquirySize, 0};
    if (Exec(6, cdb, kInquirySize, direction::In) != 0)
        return false;
    std::memcpy(m_inquiry.data(), m_buffer, kInquirySize);
    m_inquiry[32] = 0;
    m_inquiry[36] = 0;
    return true;
}

void ScsiBaseDevice::FetchSense() {
    if (m_command) {
        m_command->GetSense(m_sense);
        m_command->GetOsError(&m_osError);
    }
}

std::int16_t ScsiBaseDevice::Exec(int cdbLength, const std::uint8_t* cdb, std::uint32_t transferLength, int dir) {
    m_opcode = cdb[0];
    bool async = m_async != 0;
    if (!m_command) {
        m_async = 0;
        m_text = "Not allocated";
        if (async)
            return m_status;
        m_status = -1;
        return -1;
    }
    std::memset(m_sense, 0, 32);
    m_transferLength = transferLength;
    int group = cdbLength == 6 ? 0 : cdbLength == 10 ? 1 : cdbLength == 12 ? 2 : -1;
    if (group < 0) {
        m_async = 0;
        m_text = "Wrong SCSI-Command";
        m_status = -1;
        return -1;
    }
    std::uint8_t flags = dir == direction::In ? 0x08 : dir == direction::Out ? 0x10 : 0x00;
    // The channel writes replies into the transfer buffer: a length it cannot hold is refused.
    if (flags && transferLength > m_bufferSize) {
        m_async = 0;
        m_text = FormatText("Transfer length %lu exceeds the transfer buffer", static_cast<unsigned long>(transferLength));
        m_status = -1;
        return -1;
    }
    std::uint32_t length = flags ? transferLength : 0;
    m_status = 0;
    m_osError = 0;
    bool ok;
    if (async) {
        m_async = 0;
        std::memset(m_savedCdb.data(), 0, m_savedCdb.size());
        std::memcpy(m_savedCdb.data(), cdb, static_cast<std::size_t>(cdbLength));
        ok = m_command->Start(group, flags, length, m_buffer, cdb, m_timeouts[m_opcode]);
    } else {
        ok = m_command->Execute(group, flags, length, m_buffer, cdb, m_timeouts[m_opcode]);
    }
    if (!ok) {
        m_status = -1;
        FetchSense();
        m_text = FormatText("%s! (OSERR:%x) (support info: %02x, %02x, %02x )", SenseKeyName(m_sense[2]),
                            static_cast<unsigned>(m_osError), m_opcode, m_sense[12], m_sense[13]);
        if (!async)
            TraceText(m_text);
    }
    return m_status;
}

std::int16_t ScsiBaseDevice::ExecRetry(int cdbLength, const std::uint8_t* cdb, std::uint32_t transferLength,
                                       int dir) {
    IClock& clock = Clock();
    std::int64_t started = clock.NowMs();
    std::int64_t limitMs = static_cast<std::int64_t>(m_timeouts[cdb[0]]) * 1000;
    for (;;) {
        std::int16_t status = Exec(cdbLength, cdb, transferLength, dir);
        if (status == 0)
            return status;
        // An illegal request does not clear by asking again, whatever its additional sense says.
        if (SenseKey() == 0x05 || !scsibasedevice_cpp::IsBecomingReady(Asc(), Ascq()))
            return status;
        if (clock.NowMs() - started >= limitMs)
            return status;
        clock.SleepMs(kRetryPauseMs);
        if (clock.NowMs() - started >= limitMs)
            return status;
    }
}

std::int16_t ScsiBaseDevice::PollAsync() {
    if (!m_command) {
        m_text = "Not allocated";
        m_status = -1;
        return -1;
    }
    switch (m_command->Poll()) {
    case 1:
        m_status = 0;
        return 1;
    case 0:
        m_status = 0;
        return 0;
    case -1: {
        m_status = -1;
        FetchSense();
        char section[8];
        std::snprintf(section, sizeof section, "%02x", m_sense[2] & 0x0F);
        std::string fileText = MessageText(section, "DEFAULT");
        m_text = FormatText("%s\n%s!\n%s\n(Support Info: %02x, %02x, %02x )", m_command->GetErrorText().c_str(),
                            SenseKeyName(m_sense[2]), fileText.c_str(), m_savedCdb[0], m_sense[12], m_sense[13]);
        return -1;
    }
    default:
        m_text = "Unknown error";
        return -1;
    }
}

}  // namespace scsi
