// A description of one display device attached to the desktop.
#pragma once

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class IDisplayInformation : public virtual IBase {
public:
    // The device's name ("card0-HDMI-A-1").
    virtual String getDeviceName() = 0;
    // A readable description (the connector's kind).
    virtual String getDescription() = 0;
};

}  // namespace zimra
