// A description of one graphics adapter.
#pragma once

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class IGraphicsAdapter : public virtual IBase {
public:
    // The adapter's name ("card0").
    virtual String getName() = 0;
    // The bus ids as the system writes them ("0x8086"); empty when unknown.
    virtual String getVendorId() = 0;
    virtual String getDeviceId() = 0;
    // The kernel driver bound to it ("i915"); empty when none.
    virtual String getDriverName() = 0;
};

}  // namespace zimra
