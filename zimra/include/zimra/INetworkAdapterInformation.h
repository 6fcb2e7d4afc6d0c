// A description of one Ethernet or wireless network adapter.
#pragma once

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class INetworkAdapterInformation : public virtual IBase {
public:
    // The interface name ("eth0", "wlp2s0").
    virtual String getName() = 0;
    // The hardware address as "aa:bb:cc:dd:ee:ff"; empty when unknown.
    virtual String getMacAddress() = 0;
    virtual bool isWireless() = 0;
};

}  // namespace zimra
