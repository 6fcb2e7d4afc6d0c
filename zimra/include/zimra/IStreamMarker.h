// A remembered stream position, made by a resettable stream.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

class IStreamMarker : public virtual IBase {
public:
    // Tells the marker's stream that the marker is no longer needed, before the last reference goes.
    virtual void dispose() = 0;
};

}  // namespace zimra
