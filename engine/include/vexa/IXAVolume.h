// A CD-XA capable ISO volume (interface id 117).
#pragma once

#include "vexa/IISOVolume.h"

namespace vexa {

struct IXAVolume : virtual IISOVolume {
    virtual IFile* createLooseXAFile(IString* name, std::int32_t block, IReadStream* stream, std::int32_t xaFlags,
                                     std::int32_t fileNumber) = 0;
};

}  // namespace vexa
