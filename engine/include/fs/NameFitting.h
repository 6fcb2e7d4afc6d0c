// Fitting long or awkward names into UDF name fields: a hash suffix keeps fitted names apart.
#pragma once

#include <cstdint>

namespace fs {

// True when none of the `length` units is a control character or one of * / : ; < > ? \ |.
bool isLegalFileName(const char16_t* name, std::int32_t length);

class CNameHash {
public:
    static constexpr std::uint64_t kStart = 0x331D01712F7ULL;
    void update(const char16_t* name, std::int32_t length);
    std::uint64_t value() const { return m_state; }

private:
    std::uint64_t m_state = kStart;
};

// The longest name fitFileName writes.
inline constexpr std::int32_t kFittedNameCapacity = 255;

// Writes into `output` (room for kFittedNameCapacity units) the name itself when it fits and is
// legal and `counter` is 0, else as much of its base and extension as fits around a hyphen and
// eight characters from its hash plus `counter`. `width` is the character width of the name field
// (16 or 8 bits); a fitted name never takes more than the 254 bytes a UDF file identifier holds.
// Answers the length written.
std::int32_t fitFileName(const char16_t* name, std::int32_t length, std::int32_t width, std::int32_t counter,
                         char16_t* output);

}  // namespace fs
