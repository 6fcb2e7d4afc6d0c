// The single-precision floating-point number value object that value lists store and read back.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IFloat.h"

namespace zimra {

// Holders share the object: a change through setValue is seen by every list that stores it.
class CFloat : public CObject, public virtual IFloat {
public:
    explicit CFloat(float value = {}) : value(value) {}

    void setValue(float newValue) override { value = newValue; }
    float getValue() const override { return value; }

private:
    float value;
};

}  // namespace zimra
