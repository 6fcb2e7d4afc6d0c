// The enumerator contract of every framework collection: walk once, rewind with reset.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/P.h"

namespace zimra {

class IConstEnum : public virtual IBase {
public:
    virtual bool hasMoreElements() = 0;
    // The number of elements of the whole enumeration (not of the remaining ones), or -1 when unknown.
    virtual int32_t getCount() = 0;
    // The next element, read-only; past the end CEndOfEnumError.
    virtual PC<IBase> nextConst() = 0;
    virtual void reset() = 0;
};

// Yields writable elements; its nextConst returns the same elements as next.
class IEnum : public virtual IConstEnum {
public:
    virtual P<IBase> next() = 0;
};

}  // namespace zimra
