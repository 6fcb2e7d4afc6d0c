// The error of a text that cannot be read: numbers, dates and other parsed input.
#pragma once

#include <cstdint>

#include "zimra/CError.h"

namespace zimra {

class CParseError : public CError {
public:
    // A null message reads "Unspecified error".
    explicit CParseError(const String& message);
    // The message followed by a blank and the input position in parentheses.
    CParseError(const String& message, int64_t position);
};

}  // namespace zimra
