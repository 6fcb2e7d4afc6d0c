// A host adapter as the transport's provider reports it.
#pragma once

#include "scsi/transport/IHostAdapter.h"

namespace scsi {

class CAspiHostAdapter final : public IHostAdapter {
public:
    // Sends a host adapter inquiry; a failed one leaves the adapter marked as failed.
    CAspiHostAdapter(std::uint16_t listIndex, std::uint16_t adapterNumber);

    void Release() override { delete this; }
    std::uint8_t IsFailed() override { return m_failed; }
    const std::string& GetName() override { return m_identifier; }
    std::uint32_t GetMaxTransfer() override { return m_maxTransfer; }
    std::uint32_t GetMaxTargets() override { return m_maxTargets; }
    ISCSIDeviceChannel* OpenChannel(std::int16_t target) override;

    std::uint16_t ListIndex() const { return m_listIndex; }
    std::uint16_t AdapterNumber() const { return m_adapterNumber; }

private:
    std::uint16_t m_listIndex;
    std::uint16_t m_adapterNumber;
    std::uint8_t m_failed = 1;
    std::string m_identifier;
    std::uint32_t m_maxTransfer = 0;
    std::uint32_t m_maxTargets = 0;
};

}  // namespace scsi
