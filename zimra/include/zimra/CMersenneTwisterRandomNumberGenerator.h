// The framework's pseudo-random numbers: the 32-bit Mersenne Twister MT19937.
#pragma once

#include <cstdint>
#include <random>

#include "zimra/CObject.h"

namespace zimra {

// A given seed gives exactly the published MT19937 sequence for that seed. Callers reduce the 32-bit
// outputs themselves. No lock: one thread at a time.
class CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    // Seeded from the system's secure random source, so that generators made at the same moment, in one
    // process or in several, still draw different sequences.
    CMersenneTwisterRandomNumberGenerator();
    explicit CMersenneTwisterRandomNumberGenerator(uint32_t seed);

    // The next output is the first of the sequence for this seed.
    void seed(uint32_t value);
    uint32_t next();

private:
    std::mt19937 engine;
};

}  // namespace zimra
