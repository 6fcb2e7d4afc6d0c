// The base of the framework's errors: an exception whose missing texts get the general defaults.
#pragma once

#include "zimra/CException.h"

namespace zimra {

class CError : public CException {
public:
    // A null description reads "Error", a null message "Unspecified error"; empty texts stay empty.
    CError(const String& message, const String& description);
};

}  // namespace zimra
