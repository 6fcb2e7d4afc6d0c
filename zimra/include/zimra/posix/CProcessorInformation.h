// The processor description of this platform, from /proc/cpuinfo.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IProcessorInformation.h"

namespace zimra::posix {

class CProcessorInformation : public CObject, public virtual IProcessorInformation {
public:
    CProcessorInformation(const String& name, const String& vendor, int32_t clockMHz)
        : name(name), vendor(vendor), clockMHz(clockMHz) {}
    String getName() override { return name; }
    String getVendor() override { return vendor; }
    int32_t getClockMHz() override { return clockMHz; }

private:
    String name;
    String vendor;
    int32_t clockMHz;
};

}  // namespace zimra::posix
