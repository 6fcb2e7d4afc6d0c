// One host adapter of the transport.
#pragma once

#include "scsi/transport/ISCSIDeviceChannel.h"

#include <cstdint>
#include <string>

namespace scsi {

class IHostAdapter {
public:
    // Deletes the object.
    virtual void Release() = 0;
    virtual std::uint8_t IsFailed() = 0;
    virtual const std::string& GetName() = 0;
    virtual std::uint32_t GetMaxTransfer() = 0;
    virtual std::uint32_t GetMaxTargets() = 0;
    // A new channel on (this adapter, target, LUN 0); the caller releases it.
    virtual ISCSIDeviceChannel* OpenChannel(std::int16_t target) = 0;
    virtual ~IHostAdapter() = default;
};

}  // namespace scsi
