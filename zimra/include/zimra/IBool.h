// A changeable boolean value object, as value lists store numbers and flags.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IBool : public virtual IBase {
public:
    virtual void setValue(bool value) = 0;
    virtual bool getValue() const = 0;
};

}  // namespace zimra
