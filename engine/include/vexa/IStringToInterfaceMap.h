// An ordered map from engine strings to engine objects (interface id 41).
#pragma once

#include "vexa/IString.h"

namespace vexa {

// Keys are ordered and matched by their UTF-16 text, code unit by code unit (case matters).
struct IStringToInterfaceMap : virtual IInterface {
    // Keeps the first key object of a text; the value (null allowed) gets a reference.
    virtual void set(IString* key, IInterface* value) = 0;
    // The value of `key` asked for `id` (with the reference the query adds), or null.
    virtual void* get(IString* key, InterfaceId id) = 0;

protected:
    virtual ~IStringToInterfaceMap() = default;
};

}  // namespace vexa
