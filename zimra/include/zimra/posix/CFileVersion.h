// The version of an executable file, as its fixed version information holds it.
#pragma once

#include <cstdint>

#include "zimra/CVersion.h"

namespace zimra::posix {

class CFileVersion : public CVersion {
public:
    // major and minor are the high and low 16 bits of the most significant word, build and revision those
    // of the least significant one.
    CFileVersion(uint32_t mostSignificant, uint32_t leastSignificant)
        : CVersion(static_cast<int32_t>(mostSignificant >> 16), static_cast<int32_t>(mostSignificant & 0xFFFF),
                   static_cast<int32_t>(leastSignificant >> 16), static_cast<int32_t>(leastSignificant & 0xFFFF)) {}
};

}  // namespace zimra::posix
