// The handle through which a device object reaches its channel.
#pragma once

#include "scsi/transport/ISCSIDeviceChannel.h"

#include <cstdint>
#include <string>

namespace scsi {

class AspiCmd {
public:
    // Opens a channel on the adapter at `adapterIndex`; without such an adapter the manager's text
    // becomes "Host not found." and the handle has no channel.
    AspiCmd(std::int16_t adapterIndex, std::int16_t target, std::int32_t lun);
    virtual ~AspiCmd();
    AspiCmd(const AspiCmd&) = delete;
    AspiCmd& operator=(const AspiCmd&) = delete;

    std::int16_t GetLun() const { return static_cast<std::int16_t>(m_lun & 0xFFFF); }
    std::int16_t GetAdapterIndex() const { return m_adapterIndex; }
    std::int16_t GetTarget() const { return m_target; }
    ISCSIDeviceChannel* Channel() { return m_channel; }

    std::int16_t GetDeviceType();
    void GetSense(std::uint8_t* sense32);
    void GetOsError(std::uint32_t* osError);
    bool Execute(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                 const std::uint8_t* cdb, std::uint32_t timeoutSeconds);
    bool Start(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
               const std::uint8_t* cdb, std::uint32_t timeoutSeconds);
    std::int16_t Poll();
    std::string GetErrorText();

private:
    ISCSIDeviceChannel* m_channel = nullptr;
    std::int16_t m_adapterIndex;
    std::int16_t m_target;
    std::int32_t m_lun;
};

}  // namespace scsi
