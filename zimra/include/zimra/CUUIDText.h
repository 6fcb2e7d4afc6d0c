// New random UUIDs in their standard text form.
#pragma once

#include "zimra/String.h"

namespace zimra {

// 36 characters and a terminating zero: lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12
// separated by hyphens.
struct CUUIDText {
    char text[37] = {};

    const char* c_str() const { return text; }
    operator String() const { return String(static_cast<const char*>(text)); }
};

// A new random (version 4) UUID from the system's secure random source. Raises CException
// "Failed to generate UUID" when the source gives no randomness.
CUUIDText createUUID();

}  // namespace zimra
