// The exception of a buffer that cannot be allocated.
#pragma once

#include "zimra/CException.h"

namespace zimra {

// Derives from CException directly: it is no CError.
class COutOfmemoryException : public CException {
public:
    // An empty (or null) message reads "Unspecified error"; the description is "OutOfMemory".
    explicit COutOfmemoryException(const String& message = String());
};

}  // namespace zimra
