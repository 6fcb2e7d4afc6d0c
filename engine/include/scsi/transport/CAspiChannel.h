// A command channel to one target: synchronous and asynchronous execution through the provider.
#pragma once

#include "scsi/transport/AspiEvent.h"
#include "scsi/transport/ISCSIDeviceChannel.h"

#include <memory>

namespace scsi {

class CAspiChannel final : public ISCSIDeviceChannel {
public:
    CAspiChannel(std::uint16_t adapter, std::uint16_t target, std::uint16_t lun, std::uint16_t listIndex);
    ~CAspiChannel() override;

    void Release() override { delete this; }
    std::int16_t GetDeviceType() override;
    std::int16_t GetHostAdapter() override { return static_cast<std::int16_t>(m_adapter); }
    std::int16_t GetTarget() override { return static_cast<std::int16_t>(m_target); }
    std::int16_t GetLun() override { return static_cast<std::int16_t>(m_lun); }
    void GetSense(std::uint8_t* sense32) override;
    void GetOsError(std::uint32_t* osError) override { *osError = m_osError; }
    bool Execute(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                 const std::uint8_t* cdb, std::uint32_t timeoutSeconds) override;
    bool Start(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
               const std::uint8_t* cdb, std::uint32_t timeoutSeconds) override;
    std::int16_t Poll() override;
    std::uint32_t Abort(SrbExecute* srb) override;
    std::uint32_t ResetDevice() override;
    const std::string& GetErrorText() override { return m_text; }
    ISCSIDeviceChannel* Clone() override;

    std::uint32_t LastStatus() const { return m_lastStatus; }

    // Longest wait for a synchronous command that the provider left pending.
    static constexpr std::int64_t kCompletionWaitMs = 720000;

private:
    void SendTimeouts(std::uint32_t timeoutSeconds);
    bool FillExecute(SrbExecute& srb, int group, std::uint8_t flags, std::uint32_t length, std::uint8_t* buffer,
                     const std::uint8_t* cdb);
    void TakeResult(const SrbExecute& srb);
    // Text for a final status other than Complete and Pending.
    void SetFailureText(std::uint32_t status, std::uint32_t length, bool withLength);
    void ReleasePending();

    std::uint16_t m_adapter;
    std::uint16_t m_target;
    std::uint16_t m_lun;
    std::uint16_t m_listIndex;
    std::uint8_t m_sense[kSenseLength] = {};
    std::uint32_t m_osError = 0;
    AspiEvent m_event;
    std::string m_text;
    std::uint32_t m_lastStatus = 0;
    std::unique_ptr<SrbExecute> m_pending;
    std::int64_t m_startTime = 0;
};

}  // namespace scsi
