// The boolean value object that value lists store and read back.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IBool.h"

namespace zimra {

// Holders share the object: a change through setValue is seen by every list that stores it.
class CBool : public CObject, public virtual IBool {
public:
    explicit CBool(bool value = {}) : value(value) {}

    void setValue(bool newValue) override { value = newValue; }
    bool getValue() const override { return value; }

private:
    bool value;
};

}  // namespace zimra
