// The engine's string: one text held both as 8-bit (Windows-1252) and as UTF-16.
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

struct IString : virtual IInterface {
    // Zero-terminated Windows-1252 text; characters outside that code page read as '?'.
    virtual const char* text8() = 0;
    // Zero-terminated UTF-16 text in host order.
    virtual const char16_t* text16() = 0;
    // Length in UTF-16 units (the 8-bit text has the same number of bytes).
    virtual std::int32_t length() = 0;

protected:
    virtual ~IString() = default;
};

}  // namespace vexa
