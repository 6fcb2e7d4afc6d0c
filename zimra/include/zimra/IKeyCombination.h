// A set of keys that are down together, such as Control and A.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IKeyCombination : public virtual IBase {
public:
    virtual int32_t getKeyCount() = 0;
    // The index is not checked: callers stay below getKeyCount.
    virtual int32_t getKey(int32_t index) = 0;
};

}  // namespace zimra
