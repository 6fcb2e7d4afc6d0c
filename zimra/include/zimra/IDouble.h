// A changeable double-precision floating-point number value object, as value lists store numbers and flags.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IDouble : public virtual IBase {
public:
    virtual void setValue(double value) = 0;
    virtual double getValue() const = 0;
};

}  // namespace zimra
