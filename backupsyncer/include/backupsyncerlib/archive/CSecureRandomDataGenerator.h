// Random bytes from the operating system's cryptographically secure source (getrandom).
#pragma once

#include "backupsyncerlib/archive/IRandomDataGenerator.h"

namespace crvarc {

class CSecureRandomDataGenerator : public IRandomDataGenerator {
public:
    void generate(void* buffer, std::size_t count) override;
};

}  // namespace crvarc
