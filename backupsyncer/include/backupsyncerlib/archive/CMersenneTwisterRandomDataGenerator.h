// The standard MT19937 generator as a byte source. Not for key material.
#pragma once

#include "backupsyncerlib/archive/IRandomDataGenerator.h"

#include <cstdint>
#include <random>

namespace crvarc {

class CMersenneTwisterRandomDataGenerator : public IRandomDataGenerator {
public:
    explicit CMersenneTwisterRandomDataGenerator(std::uint32_t seed) : engine_(seed) {}
    // Up to 4 bytes of each 32-bit output, least significant first; the rest of a last output is dropped.
    void generate(void* buffer, std::size_t count) override;

private:
    std::mt19937 engine_;
};

}  // namespace crvarc
