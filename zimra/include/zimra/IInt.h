// A changeable 32-bit signed integer value object, as value lists store numbers and flags.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IInt : public virtual IBase {
public:
    virtual void setValue(int32_t value) = 0;
    virtual int32_t getValue() const = 0;
};

}  // namespace zimra
