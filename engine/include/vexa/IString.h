// The engine's string (interface id 10): one text held both as 8-bit text and as UTF-16.
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

struct IString : virtual IInterface {
    // Length in UTF-16 units.
    virtual std::int32_t length() = 0;
    // Zero-terminated 8-bit text (Windows-1252 unless the string was made from other 8-bit text).
    virtual const char* text8() = 0;
    // Zero-terminated UTF-16 text in host order.
    virtual const char16_t* text16() = 0;

protected:
    virtual ~IString() = default;
};

}  // namespace vexa
