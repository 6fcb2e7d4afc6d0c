// A host adapter: its identifier, transfer limit and target count from the provider's inquiry.
#include "scsi/transport/CAspiHostAdapter.h"

#include "scsi/transport/AspiManager.h"
#include "scsi/transport/CAspiChannel.h"

#include <cstring>
#include <strings.h>

namespace scsi {

CAspiHostAdapter::CAspiHostAdapter(std::uint16_t listIndex, std::uint16_t adapterNumber)
    : m_listIndex(listIndex), m_adapterNumber(adapterNumber) {
    auto provider = AspiManager::Instance().Provider();
    SrbHostAdapterInquiry srb;
    srb.adapter = static_cast<std::uint8_t>(adapterNumber);
    std::uint32_t status = 0;
    if (!AspiManager::Send(provider.get(), &srb, &status) || status != srbstatus::Complete) {
        m_failed = 1;
        return;
    }
    m_failed = 0;
    m_identifier.assign(srb.identifier, strnlen(srb.identifier, sizeof srb.identifier));
    m_maxTransfer = static_cast<std::uint32_t>(srb.adapterUnique[4]) |
                    static_cast<std::uint32_t>(srb.adapterUnique[5]) << 8 |
                    static_cast<std::uint32_t>(srb.adapterUnique[6]) << 16 |
                    static_cast<std::uint32_t>(srb.adapterUnique[7]) << 24;
    if (m_maxTransfer < 32000)
        m_maxTransfer = 32000;
    m_maxTargets = srb.adapterUnique[3];
    if (m_maxTargets == 0) {
        m_maxTargets = 2;
        bool atapi = strcasecmp(m_identifier.c_str(), "atapi") == 0;
        bool esdi = m_identifier.rfind("ESDI", 0) == 0;
        if (!atapi && !esdi) {
            for (std::int16_t target = 2; target <= 7; ++target) {
                ISCSIDeviceChannel* probe = OpenChannel(target);
                if (!probe)
                    continue;
                bool found = probe->GetDeviceType() > 0;
                probe->Release();
                if (found) {
                    m_maxTargets = 8;
                    break;
                }
            }
        }
    }
    if (m_identifier.rfind("epst", 0) == 0)
        SetEpstFlag(true);
}

ISCSIDeviceChannel* CAspiHostAdapter::OpenChannel(std::int16_t target) {
    return new CAspiChannel(m_adapterNumber, static_cast<std::uint16_t>(target), 0, m_adapterNumber);
}

}  // namespace scsi
