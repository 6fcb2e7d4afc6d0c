// The description of one network adapter of this platform: an Ethernet-type interface in /sys/class/net.
#pragma once

#include "zimra/CObject.h"
#include "zimra/INetworkAdapterInformation.h"

namespace zimra::posix {

class CNetworkAdapterInformation : public CObject, public virtual INetworkAdapterInformation {
public:
    CNetworkAdapterInformation(const String& name, const String& macAddress, bool wireless)
        : name(name), macAddress(macAddress), wireless(wireless) {}
    String getName() override { return name; }
    String getMacAddress() override { return macAddress; }
    bool isWireless() override { return wireless; }

private:
    String name;
    String macAddress;
    bool wireless;
};

}  // namespace zimra::posix
