// An enumerator over a collection of engine objects (interface id 40).
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

struct IEnum : virtual IInterface {
    virtual std::int32_t getCount() = 0;
    virtual bool hasNext() = 0;
    virtual void reset() = 0;
    // The current entry queried for `id` (with a reference), then steps on; null when there is
    // no entry or it does not answer `id`.
    virtual void* next(InterfaceId id) = 0;
    virtual IEnum* clone() = 0;

protected:
    virtual ~IEnum() = default;
};

}  // namespace vexa
