// UTF-8 text, the framework's default storage.
#pragma once

#include "zimra/CString.h"

namespace zimra {

class String;

class CUTF8String : public CString {
public:
    // byteLength -1: up to the zero byte; length -1: counted.
    CUTF8String(const void* data, int32_t byteLength, int32_t length, int32_t mode);
    // The text of source, re-encoded; characters this encoding cannot store are left out.
    explicit CUTF8String(const IString& source);

    static P<CUTF8String> createFrom(const String& source);
};

}  // namespace zimra
