// The memory figures of the machine and of the process's address space, in bytes.
#pragma once

#include <cstdint>

namespace zimra {

struct SMemoryStatus {
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
};

}  // namespace zimra
