// The ordering of framework objects, used by the sorts of the framework's arrays.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IComparable : public virtual IBase {
public:
    // Negative, 0 or positive as this object sorts before, with or after `other`.
    virtual int32_t compareTo(const IBase* other) const = 0;
};

}  // namespace zimra
