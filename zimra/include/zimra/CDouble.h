// The double-precision floating-point number value object that value lists store and read back.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IDouble.h"

namespace zimra {

// Holders share the object: a change through setValue is seen by every list that stores it.
class CDouble : public CObject, public virtual IDouble {
public:
    explicit CDouble(double value = {}) : value(value) {}

    void setValue(double newValue) override { value = newValue; }
    double getValue() const override { return value; }

private:
    double value;
};

}  // namespace zimra
