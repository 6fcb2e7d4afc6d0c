// A device reached through one channel: open, run commands, keep status, sense, OS error and message text.
#pragma once

#include "scsi/devices/DC_File.h"
#include "scsi/transport/AspiCmd.h"
#include "scsi/transport/ScsiManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace scsi {

// Direction argument of Exec.
namespace direction {
inline constexpr int In = 0;
inline constexpr int Out = 1;
inline constexpr int None = 2;
}  // namespace direction

// "No Sense" ... "Unknown Error", by the low four bits of sense byte 2.
const char* SenseKeyName(std::uint8_t senseKey);

class ScsiBaseDevice : public DC_File {
public:
    static constexpr std::uint32_t kTransferBufferSize = 310000;
    static constexpr std::uint32_t kDefaultTimeout = 240;
    static constexpr int kInquirySize = 44;

    explicit ScsiBaseDevice(ScsiManager* manager);
    ~ScsiBaseDevice() override;

    std::string GetErrorText() override { return m_text; }
    std::string GetPath() override;
    void SetAsync() override { m_async = 1; }
    std::int16_t PollAsync() override;
    virtual bool RezeroUnit();
    virtual bool Inquiry();
    virtual std::int16_t TestUnitReady();

    bool Open(std::int16_t adapterIndex, std::int16_t target);
    // direction: 0 data in, 1 data out, anything else no data. Answers the status (0 or -1).
    std::int16_t Exec(int cdbLength, const std::uint8_t* cdb, std::uint32_t transferLength, int dir);
    // Exec again while the drive says it is becoming ready, until the operation code's time-out.
    std::int16_t ExecRetry(int cdbLength, const std::uint8_t* cdb, std::uint32_t transferLength, int dir);

    const std::uint8_t* GetInquiryData() const { return m_inquiry.data(); }
    std::uint8_t* InquiryData() { return m_inquiry.data(); }
    // The vendor-and-product text (inquiry bytes 8-31, up to its terminator).
    std::string VendorProduct() const;
    std::uint32_t GetOsError() const { return m_osError; }
    std::uint8_t* GetSenseData() { return m_sense; }
    std::int16_t GetAdapterIndex() const { return m_adapterIndex; }
    std::int16_t GetTarget() const { return m_target; }
    std::uint32_t GetTimeout(std::uint8_t opcode) const { return m_timeouts[opcode]; }
    std::uint32_t SetTimeout(std::uint8_t opcode, std::uint32_t seconds);
    void SetAllTimeouts(std::uint32_t seconds);
    // Uses the given buffers from now on without owning them (they must outlive this object).
    void SetDataBuffer(std::uint8_t* buffer, std::uint32_t size = kTransferBufferSize);
    void SetSenseBuffer(std::uint8_t* buffer);
    void SetTransferLength(std::uint32_t bytes) { m_transferLength = bytes; }
    void SetErrorMessage(const char* key);
    void SetNotSupportedMessage();

    std::uint8_t* TransferBuffer() { return m_buffer; }
    std::uint32_t TransferBufferSize() const { return m_bufferSize; }
    std::uint32_t TransferLength() const { return m_transferLength; }
    std::int16_t GetStatus() const { return m_status; }
    // Clearing the error: the last command then counts as successful.
    void SetStatus(std::int16_t status) { m_status = status; }
    const std::string& GetMessageText() const { return m_text; }
    void SetMessageText(const std::string& text) { m_text = text; }
    std::int16_t GetDriverNumber() const { return m_driverNumber; }
    void SetDriverNumber(std::int16_t number) { m_driverNumber = number; }
    std::uint8_t GetLogFlag() const { return m_logFlag; }
    std::uint8_t GetLastOpcode() const { return m_opcode; }
    bool IsOpened() const { return m_opened != 0; }
    AspiCmd* Command() { return m_command.get(); }
    ScsiManager* Manager() { return m_manager; }
    std::uint8_t SenseKey() const { return m_sense[2] & 0x0F; }
    std::uint8_t Asc() const { return m_sense[12]; }
    std::uint8_t Ascq() const { return m_sense[13]; }

    // Pause between the repeats of ExecRetry.
    static constexpr std::int64_t kRetryPauseMs = 250;

protected:
    void FetchSense();

    std::uint8_t m_opened = 0;
    std::array<std::uint8_t, kInquirySize> m_inquiry{};
    std::int16_t m_driverNumber = 999;
    std::uint8_t m_logFlag = 1;
    std::uint32_t m_osError = 0;
    std::string m_text;
    std::int16_t m_status = 0;

private:
    std::uint8_t* m_sense;
    std::unique_ptr<std::uint8_t[]> m_ownSense;
    std::array<std::uint8_t, 12> m_savedCdb{};
    std::uint8_t m_async = 0;
    ScsiManager* m_manager;
    std::int16_t m_adapterIndex = 0;
    std::int16_t m_target = 0;
    std::uint8_t m_opcode = 0;
    std::unique_ptr<AspiCmd> m_command;
    std::array<std::uint32_t, 256> m_timeouts;
    std::uint8_t* m_buffer = nullptr;
    std::uint32_t m_bufferSize = 0;
    std::unique_ptr<std::uint8_t[]> m_ownBuffer;
    std::uint32_t m_transferLength = 0;
};

}  // namespace scsi
