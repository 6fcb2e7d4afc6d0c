// A changeable 64-bit signed integer value object, as value lists store numbers and flags.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IInt64 : public virtual IBase {
public:
    virtual void setValue(int64_t value) = 0;
    virtual int64_t getValue() const = 0;
};

}  // namespace zimra
