// The error of an enumerator asked for an element past its end.
#pragma once

#include "zimra/CInvalidObjectStateError.h"

namespace zimra {

class CEndOfEnumError : public CInvalidObjectStateError {
public:
    explicit CEndOfEnumError(const IBase* enumerator = nullptr)
        : CInvalidObjectStateError("end of enumeration already reached", enumerator) {}
};

}  // namespace zimra
