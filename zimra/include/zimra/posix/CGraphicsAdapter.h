// The description of one graphics adapter of this platform: a DRM card in /sys/class/drm.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IGraphicsAdapter.h"

namespace zimra::posix {

class CGraphicsAdapter : public CObject, public virtual IGraphicsAdapter {
public:
    CGraphicsAdapter(const String& name, const String& vendorId, const String& deviceId, const String& driverName)
        : name(name), vendorId(vendorId), deviceId(deviceId), driverName(driverName) {}
    String getName() override { return name; }
    String getVendorId() override { return vendorId; }
    String getDeviceId() override { return deviceId; }
    String getDriverName() override { return driverName; }

private:
    String name;
    String vendorId;
    String deviceId;
    String driverName;
};

}  // namespace zimra::posix
