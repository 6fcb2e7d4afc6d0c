// The UDF settings of a volume (interface id 35).
#pragma once

#include "vexa/IVolume.h"

namespace vexa {

struct IUDFVolume : virtual IVolume {
    virtual std::int32_t udfIdentifierWidth() = 0;
    virtual void setUdfIdentifierWidth(std::int32_t width) = 0;
};

}  // namespace vexa
