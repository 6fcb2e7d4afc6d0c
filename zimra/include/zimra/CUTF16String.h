// UTF-16 text given as bytes (16-bit little-endian units).
#pragma once

#include "zimra/CString.h"

namespace zimra {

class String;

class CUTF16String : public CString {
public:
    // byteLength -1: up to the zero unit; length -1: counted.
    CUTF16String(const void* data, int32_t byteLength, int32_t length, int32_t mode);
    // The text of source, re-encoded; characters this encoding cannot store are left out.
    explicit CUTF16String(const IString& source);

    static P<CUTF16String> createFrom(const String& source);
};

}  // namespace zimra
