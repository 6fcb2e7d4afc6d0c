// The framework's pseudo-random numbers.
#include "zimra/CMersenneTwisterRandomNumberGenerator.h"

#include <sys/random.h>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/ITimeManager.h"

namespace zimra {

namespace {

// The clock is only the fallback for a system without a working random source.
uint32_t freshSeed() {
    uint32_t seed = 0;
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed))
        return seed;
    return static_cast<uint32_t>(CGlobalObjFactory::get<ITimeManager>()->nowMillis());
}

}  // namespace

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator() : engine(freshSeed()) {}

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator(uint32_t seed) : engine(seed) {}

void CMersenneTwisterRandomNumberGenerator::seed(uint32_t value) { engine.seed(value); }

uint32_t CMersenneTwisterRandomNumberGenerator::next() { return static_cast<uint32_t>(engine()); }

}  // namespace zimra
