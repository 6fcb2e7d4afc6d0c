// The five ASPI entry points, served by a provider object (SG_IO pass-through, or a simulation in tests).
#pragma once

#include "scsi/transport/AspiDefinitions.h"

#include <cstdint>

namespace scsi {

class IAspiProvider {
public:
    virtual ~IAspiProvider() = default;
    // Low byte: number of host adapters; second byte: status (Complete, OldManager, IllegalMode,
    // NoAspiManager ...).
    virtual std::uint32_t GetASPI32SupportInfo() = 0;
    // Runs or starts the block and answers its status. An execute block without the event flag
    // may stay Pending; the provider then finishes it later and writes its final status last.
    // An abort block returns only when the provider no longer touches the block it names.
    virtual std::uint32_t SendASPI32Command(SrbHeader* srb) = 0;
    virtual std::uint32_t SendComment(std::uint32_t value) = 0;
    virtual void SetExtendedDriveSearch(bool extended) = 0;
    virtual void DeinitSCSI() = 0;
};

}  // namespace scsi
