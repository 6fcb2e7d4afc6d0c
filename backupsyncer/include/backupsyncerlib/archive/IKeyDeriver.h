// Derives a key from a password and a salt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crvarc {

class IKeyDeriver {
public:
    virtual ~IKeyDeriver() = default;
    virtual const char* getName() = 0;
    virtual std::uint32_t getIterationCount() = 0;
    virtual std::uint32_t getSaltSize() = 0;
    // The password's bytes up to its terminator.
    virtual void deriveKey(const char* password, const std::uint8_t* salt, std::uint8_t* out, std::size_t keyLength) = 0;
};

}  // namespace crvarc
