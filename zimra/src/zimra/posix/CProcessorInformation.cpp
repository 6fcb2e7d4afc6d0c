// The processor description of this platform, from /proc/cpuinfo and the processor's CPUID leaves.
#include "zimra/posix/CProcessorInformation.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

#include "zimra/StringConversion.h"

namespace zimra::posix {

CProcessorInformation::CProcessorInformation(const String& name, const String& vendor, int32_t clockMHz,
                                             const Identity& identity, int32_t architecture, int32_t processors)
    : name(name), vendor(vendor), clockMHz(clockMHz), identity(identity), architecture(architecture),
      processors(processors) {}

String CProcessorInformation::getBrandName() { return fromUTF8(identity.brand); }

CProcessorInformation::Registers CProcessorInformation::machineCpuId(uint32_t leaf, uint32_t subLeaf) {
    Registers registers{};
#if defined(__x86_64__) || defined(__i386__)
    // gcc answers unsigned, clang int.
    if (static_cast<uint32_t>(__get_cpuid_max(leaf & 0x80000000u, nullptr)) >= leaf)
        __cpuid_count(leaf, subLeaf, registers[0], registers[1], registers[2], registers[3]);
#else
    (void)leaf;
    (void)subLeaf;
#endif
    return registers;
}

CProcessorInformation::Identity CProcessorInformation::identify(const CpuId& cpuid) {
    Identity identity;
    const uint32_t highest = cpuid(0, 0)[0];
    if (highest >= 1) {
        const Registers one = cpuid(1, 0);
        identity.stepping = static_cast<int32_t>(one[0] & 0xF);
        identity.model = static_cast<int32_t>((one[0] >> 4) & 0xF);
        identity.family = static_cast<int32_t>((one[0] >> 8) & 0xF);
        identity.processorType = static_cast<int32_t>((one[0] >> 12) & 0x3);
        identity.extendedModel = static_cast<int32_t>((one[0] >> 16) & 0xF);
        identity.extendedFamily = static_cast<int32_t>((one[0] >> 20) & 0xFF);
        identity.brandIndex = static_cast<int32_t>(one[1] & 0xFF);
    }
    if (highest >= 4)
        identity.coresPerPackage = static_cast<int32_t>((cpuid(4, 0)[0] >> 26) & 0x3F) + 1;
    const uint32_t highestExtended = cpuid(0x80000000u, 0)[0];
    if (highestExtended >= 0x80000004u) {
        char brand[49] = {};
        for (uint32_t leaf = 0; leaf < 3; ++leaf) {
            const Registers part = cpuid(0x80000002u + leaf, 0);
            std::memcpy(brand + leaf * 16, part.data(), 16);
        }
        std::string text = brand;
        const size_t begin = text.find_first_not_of(' ');
        identity.brand = begin == std::string::npos ? "" : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    }
    if (highestExtended >= 0x80000006u) {
        const uint32_t cache = cpuid(0x80000006u, 0)[2];
        identity.l2LineSize = static_cast<int32_t>(cache & 0xFF);
        identity.l2Associativity = static_cast<int32_t>((cache >> 12) & 0xF);
        identity.l2Size = static_cast<int32_t>(cache >> 16);
    }
    return identity;
}

int32_t CProcessorInformation::architectureOf(const std::string& machine) {
    if (machine == "x86_64")
        return 1;
    if (machine.compare(0, 3, "arm") == 0)
        return 2;
    return 0;
}

}  // namespace zimra::posix
