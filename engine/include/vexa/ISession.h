// The engine's session object: one recorded or blank area of a medium.
#pragma once

#include "vexa/IReadStream.h"

namespace vexa {

struct ISession : virtual IInterface {
    virtual bool hasRecordedData() = 0;
    virtual std::int64_t firstSector() = 0;
    // A read stream over the area, with one reference for the caller.
    virtual IReadStream* readStream() = 0;

protected:
    virtual ~ISession() = default;
};

}  // namespace vexa
