// The 64-bit signed integer value object that value lists store and read back.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IInt64.h"

namespace zimra {

// Holders share the object: a change through setValue is seen by every list that stores it.
class CInt64 : public CObject, public virtual IInt64 {
public:
    explicit CInt64(int64_t value = {}) : value(value) {}

    void setValue(int64_t newValue) override { value = newValue; }
    int64_t getValue() const override { return value; }

private:
    int64_t value;
};

}  // namespace zimra
