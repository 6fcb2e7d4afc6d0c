// A cryptographic hash of the archive encryption.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crvarc {

class IHash {
public:
    virtual ~IHash() = default;
    virtual const char* getName() = 0;
    virtual std::size_t getHashSize() = 0;
    virtual void hash(const void* data, std::size_t length, std::uint8_t* out) = 0;
};

}  // namespace crvarc
