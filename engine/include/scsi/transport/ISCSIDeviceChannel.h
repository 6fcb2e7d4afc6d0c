// One command channel to a target and LUN of a host adapter.
#pragma once

#include "scsi/transport/AspiDefinitions.h"

#include <cstdint>
#include <string>

namespace scsi {

class ISCSIDeviceChannel {
public:
    // Destroys and deletes the channel.
    virtual void Release() = 0;
    // Peripheral device type; -1 without a provider, -2 when no device answers at the target.
    virtual std::int16_t GetDeviceType() = 0;
    virtual std::int16_t GetHostAdapter() = 0;
    virtual std::int16_t GetTarget() = 0;
    virtual std::int16_t GetLun() = 0;
    virtual void GetSense(std::uint8_t* sense32) = 0;
    virtual void GetOsError(std::uint32_t* osError) = 0;
    // group: 0, 1, 2 for 6-, 10- and 12-byte blocks; direction: the block's data flags.
    virtual bool Execute(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                         const std::uint8_t* cdb, std::uint32_t timeoutSeconds) = 0;
    virtual bool Start(int group, std::uint8_t directionFlags, std::uint32_t length, std::uint8_t* buffer,
                       const std::uint8_t* cdb, std::uint32_t timeoutSeconds) = 0;
    // 0 finished well (or nothing pending), 1 still running, -1 failed.
    virtual std::int16_t Poll() = 0;
    virtual std::uint32_t Abort(SrbExecute* srb) = 0;
    virtual std::uint32_t ResetDevice() = 0;
    virtual const std::string& GetErrorText() = 0;
    virtual ISCSIDeviceChannel* Clone() = 0;
    virtual ~ISCSIDeviceChannel() = default;
};

}  // namespace scsi
