// The enumerator over a listener list: yields the entries as frail pointers.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/PFrail.h"

namespace zimra {

class IFrailEnum : public virtual IBase {
public:
    virtual bool hasMoreElements() = 0;
    virtual int32_t getCount() = 0;
    // A copy of the next entry (a reference is added only when the entry owns its object); past the end
    // CEndOfEnumError.
    virtual PFrail<IBase> next() = 0;
    virtual void reset() = 0;
};

}  // namespace zimra
