// What the system tells of the machine's processor.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

// The identification fields come from the processor itself (CPUID); 0 (or the empty text) where it has
// none of them.
class IProcessorInformation : public virtual IBase {
public:
    // The model name ("Intel(R) Core(TM) i7-8565U CPU @ 1.80GHz"); empty when unknown.
    virtual String getName() = 0;
    // The vendor ("GenuineIntel", "AuthenticAMD"); empty when unknown.
    virtual String getVendor() = 0;
    // The clock in MHz as the system reports it; 0 when unknown.
    virtual int32_t getClockMHz() = 0;
    // The brand text the processor holds, blanks trimmed.
    virtual String getBrandName() = 0;
    virtual int32_t getStepping() = 0;
    virtual int32_t getModel() = 0;
    virtual int32_t getFamily() = 0;
    // 0 x86 (and any other), 1 x86-64, 2 ARM.
    virtual int32_t getArchitecture() = 0;
    virtual int32_t getProcessorType() = 0;
    virtual int32_t getExtendedModel() = 0;
    virtual int32_t getExtendedFamily() = 0;
    virtual int32_t getBrandIndex() = 0;
    virtual int32_t getL2CacheLineSize() = 0;
    virtual int32_t getL2CacheAssociativity() = 0;
    // In KiB.
    virtual int32_t getL2CacheSize() = 0;
    virtual int32_t getNumberOfProcessors() = 0;
    virtual int32_t getCoresPerPackage() = 0;
};

}  // namespace zimra
