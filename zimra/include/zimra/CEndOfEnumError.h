// The error of an enumerator asked for an element past its end.
#pragma once

#include "zimra/CInvalidObjectStateError.h"

namespace zimra {

class CEndOfEnumError : public CInvalidObjectStateError {
public:
    // The enumerator names itself as the object.
    explicit CEndOfEnumError(const IBase* enumerator = nullptr)
        : CInvalidObjectStateError(String("end of enumeration already reached"), enumerator) {}
};

}  // namespace zimra
