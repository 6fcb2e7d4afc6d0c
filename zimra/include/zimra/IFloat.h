// A changeable single-precision floating-point number value object, as value lists store numbers and flags.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IFloat : public virtual IBase {
public:
    virtual void setValue(float value) = 0;
    virtual float getValue() const = 0;
};

}  // namespace zimra
