// The framework's self-describing loosely typed value: null, flag, number, string, array or map.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// There is no type code: the kind of a variant is its class, found with a typed cast.
class IVariant : public virtual IBase {
public:
    // The value as display text.
    virtual String toText() const = 0;
    // A new variant of the same class with an equal value; arrays and maps are copied deeply.
    virtual P<IVariant> clone() const = 0;
};

}  // namespace zimra
