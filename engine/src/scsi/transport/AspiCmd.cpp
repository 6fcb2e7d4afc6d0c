// The device object's handle on its channel, with the answers for a missing channel.
#include "scsi/transport/AspiCmd.h"

#include "scsi/transport/AspiManager.h"

namespace scsi {

AspiCmd::AspiCmd(std::int16_t adapterIndex, std::int16_t target, std::int32_t lun)
    : m_adapterIndex(adapterIndex), m_target(target), m_lun(lun) {
    AspiManager& manager = AspiManager::Instance();
    IHostAdapter* adapter =
        adapterIndex >= 0 ? manager.GetAdapter(static_cast<std::uint16_t>(adapterIndex)) : nullptr;
    if (adapter)
        m_channel = adapter->OpenChannel(target);
    else
        manager.SetText("Host not found.");
}

AspiCmd::~AspiCmd() {
    if (m_channel)
        m_channel->Release();
}

std::int16_t AspiCmd::GetDeviceType() { return m_channel ? m_channel->GetDeviceType() : -1; }

void AspiCmd::GetSense(std::uint8_t* sense32) {
    if (m_channel)
        m_channel->GetSense(sense32);
}

void AspiCmd::GetOsError(std::uint32_t* osError) {
    if (m_channel)
        m_channel->GetOsError(osError);
}

bool AspiCmd::Execute(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                      const std::uint8_t* cdb, std::uint32_t timeoutSeconds) {
    return m_channel && m_channel->Execute(group, directionFlags, length, buffer, cdb, timeoutSeconds);
}

bool AspiCmd::Start(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                    const std::uint8_t* cdb, std::uint32_t timeoutSeconds) {
    return m_channel && m_channel->Start(group, directionFlags, length, buffer, cdb, timeoutSeconds);
}

std::int16_t AspiCmd::Poll() { return m_channel ? m_channel->Poll() : -1; }

std::string AspiCmd::GetErrorText() { return m_channel ? m_channel->GetErrorText() : "No device attached."; }

}  // namespace scsi
