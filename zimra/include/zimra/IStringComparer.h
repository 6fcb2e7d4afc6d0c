// An ordering of strings, for sorting lists of names.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class IStringComparer : public virtual IBase {
public:
    // Negative, 0 or positive as a sorts before, with or after b; only the sign has a meaning.
    virtual int32_t compare(const String& a, const String& b) const = 0;
};

}  // namespace zimra
