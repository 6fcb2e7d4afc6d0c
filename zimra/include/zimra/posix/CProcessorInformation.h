// The processor description of this platform, from /proc/cpuinfo and the processor's CPUID leaves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IProcessorInformation.h"

namespace zimra::posix {

class CProcessorInformation : public CObject, public virtual IProcessorInformation {
public:
    // The registers EAX, EBX, ECX, EDX of one CPUID leaf and sub-leaf.
    using Registers = std::array<uint32_t, 4>;
    using CpuId = std::function<Registers(uint32_t leaf, uint32_t subLeaf)>;

    struct Identity {
        std::string brand;
        int32_t stepping = 0, model = 0, family = 0, processorType = 0, extendedModel = 0, extendedFamily = 0;
        int32_t brandIndex = 0, l2LineSize = 0, l2Associativity = 0, l2Size = 0, coresPerPackage = 0;
    };

    CProcessorInformation(const String& name, const String& vendor, int32_t clockMHz, const Identity& identity,
                          int32_t architecture, int32_t processors);

    // The identification read through a CPUID function (the machine's own, or a test's).
    static Identity identify(const CpuId& cpuid);
    // This machine's CPUID; all zeros where the processor has none.
    static Registers machineCpuId(uint32_t leaf, uint32_t subLeaf);
    // 0 x86 and others, 1 x86-64, 2 ARM (32-bit), from uname's machine name.
    static int32_t architectureOf(const std::string& machine);

    String getName() override { return name; }
    String getVendor() override { return vendor; }
    int32_t getClockMHz() override { return clockMHz; }
    String getBrandName() override;
    int32_t getStepping() override { return identity.stepping; }
    int32_t getModel() override { return identity.model; }
    int32_t getFamily() override { return identity.family; }
    int32_t getArchitecture() override { return architecture; }
    int32_t getProcessorType() override { return identity.processorType; }
    int32_t getExtendedModel() override { return identity.extendedModel; }
    int32_t getExtendedFamily() override { return identity.extendedFamily; }
    int32_t getBrandIndex() override { return identity.brandIndex; }
    int32_t getL2CacheLineSize() override { return identity.l2LineSize; }
    int32_t getL2CacheAssociativity() override { return identity.l2Associativity; }
    int32_t getL2CacheSize() override { return identity.l2Size; }
    int32_t getNumberOfProcessors() override { return processors; }
    int32_t getCoresPerPackage() override { return identity.coresPerPackage; }

private:
    String name;
    String vendor;
    int32_t clockMHz;
    Identity identity;
    int32_t architecture;
    int32_t processors;
};

}  // namespace zimra::posix
