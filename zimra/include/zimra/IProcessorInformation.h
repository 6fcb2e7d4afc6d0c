// A description of the machine's processor.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class IProcessorInformation : public virtual IBase {
public:
    // The model name ("Intel(R) Core(TM) i7-8565U CPU @ 1.80GHz"); empty when unknown.
    virtual String getName() = 0;
    // The vendor ("GenuineIntel", "AuthenticAMD"); empty when unknown.
    virtual String getVendor() = 0;
    // The clock in MHz as the system reports it; 0 when unknown.
    virtual int32_t getClockMHz() = 0;
};

}  // namespace zimra
