// The 32-bit signed integer value object that value lists store and read back.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IInt.h"

namespace zimra {

// Holders share the object: a change through setValue is seen by every list that stores it.
class CInt : public CObject, public virtual IInt {
public:
    explicit CInt(int32_t value = {}) : value(value) {}

    void setValue(int32_t newValue) override { value = newValue; }
    int32_t getValue() const override { return value; }

private:
    int32_t value;
};

}  // namespace zimra
