// A disc file system: opens existing volumes and creates new ones (interface id 28).
#pragma once

#include "vexa/IISOVolume.h"
#include "vexa/IVolumeContext.h"

namespace vexa {

struct IFilesystem : virtual IInterface {
    virtual IISOVolume* openVolume(IReadStream* stream, IVolumeContext* context) = 0;
    virtual IISOVolume* openSessionVolume(ISession* session, IVolumeContext* context) = 0;
    virtual IISOVolume* createSessionVolume(ISession* session, IVolumeContext* context) = 0;
    virtual IISOVolume* createVolume(IVolumeContext* context) = 0;

protected:
    virtual ~IFilesystem() = default;
};

}  // namespace vexa
