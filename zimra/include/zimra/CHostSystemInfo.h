// The machine type of the host processor as the operating system reports it.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"

namespace zimra {

// Immutable. The machine is an image-file machine code: 0x8664 x64, 0xAA64 ARM64, 0 unknown.
class CHostSystemInfo : public CObject {
public:
    static constexpr uint16_t kMachineUnknown = 0;
    static constexpr uint16_t kMachineX64 = 0x8664;
    static constexpr uint16_t kMachineARM64 = 0xAA64;

    explicit CHostSystemInfo(uint16_t nativeMachine) : nativeMachine(nativeMachine) {}

    uint16_t getNativeMachine() const { return nativeMachine; }

private:
    uint16_t nativeMachine;
};

}  // namespace zimra
