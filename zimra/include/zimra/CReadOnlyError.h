// The error of a change to an object that cannot be changed.
#pragma once

#include "zimra/CError.h"

namespace zimra {

class CReadOnlyError : public CError {
public:
    // "The object <name> is read-only and cannot be changed."
    explicit CReadOnlyError(const String& name);
};

}  // namespace zimra
