// UTF-16 text given as char16_t units: the storage of wide literals and wide system text.
#pragma once

#include "zimra/CString.h"

namespace zimra {

class String;

class CWCharString : public CString {
public:
    // byteLength -1: up to the zero unit; length -1: counted.
    CWCharString(const char16_t* data, int32_t byteLength, int32_t length, int32_t mode);
    // The text of source, re-encoded; characters this encoding cannot store are left out.
    explicit CWCharString(const IString& source);

    static P<CWCharString> createFrom(const String& source);
};

}  // namespace zimra
