// The standard MT19937 generator as a byte source.
#include "backupsyncerlib/archive/CMersenneTwisterRandomDataGenerator.h"

namespace crvarc {

void CMersenneTwisterRandomDataGenerator::generate(void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < count; i += 4) {
        const std::uint32_t value = static_cast<std::uint32_t>(engine_());
        for (std::size_t b = 0; b < 4 && i + b < count; ++b)
            out[i + b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
}

}  // namespace crvarc
