// GUIDs of this platform: random ones from the system's secure source, and the process's unique numbers.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IGUID.h"

namespace zimra::posix {

class CGUID : public CObject, public virtual IGUID {
public:
    explicit CGUID(const uint8_t bytes[16]);

    String toString() const override;
    bool equals(const IGUID& other) override;
    P<IGUID> parse(const String& text) override;
    void getBytes(uint8_t out[16]) const override;

    // The 16 bytes of a GUID text ("{" and "}" around it are optional), or nothing.
    static std::optional<std::array<uint8_t, 16>> bytesOf(const std::string& text);

private:
    uint8_t bytes[16];
};

class CGUIDFactory : public CObject, public virtual IGUIDFactory {
public:
    P<IGUID> createGUID() override;
    P<IGUID> createGUIDFromString(const String& text) override;
};

// A counter that starts at a random number: unique for the process's whole life, where 64 random bits
// would be unique only by probability.
class CUniqueNumberGenerator : public CObject, public virtual IUniqueNumberGenerator {
public:
    CUniqueNumberGenerator();
    uint64_t next() override;

private:
    std::mutex mutex;
    uint64_t current;
};

}  // namespace zimra::posix
