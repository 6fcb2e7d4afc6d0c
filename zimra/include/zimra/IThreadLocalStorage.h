// A thread-local variable: for every thread separately, a 32-bit value and an object reference.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(int32_t value) = 0;
    // 0 when the calling thread never set one.
    virtual int32_t getValue() = 0;
    // Takes a reference to the object (may be null) and releases the previous one.
    virtual void setObject(IBase* object) = 0;
    // Null when none; adds no reference, so a caller that keeps the object takes its own.
    virtual IBase* getObject() = 0;
};

}  // namespace zimra
