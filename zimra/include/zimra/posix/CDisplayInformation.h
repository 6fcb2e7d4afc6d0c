// The description of one display device of this platform: a connected connector of a DRM card.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IDisplayInformation.h"

namespace zimra::posix {

class CDisplayInformation : public CObject, public virtual IDisplayInformation {
public:
    CDisplayInformation(const String& deviceName, const String& description)
        : deviceName(deviceName), description(description) {}
    String getDeviceName() override { return deviceName; }
    String getDescription() override { return description; }

private:
    String deviceName;
    String description;
};

}  // namespace zimra::posix
