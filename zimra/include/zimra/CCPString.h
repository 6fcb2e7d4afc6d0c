// Code-page text (the fixed Windows-1252 table): the storage of narrow literals.
#pragma once

#include "zimra/CString.h"

namespace zimra {

class String;

class CCPString : public CString {
public:
    // byteLength -1: up to the zero byte; length -1: counted.
    CCPString(const void* data, int32_t byteLength, int32_t length, int32_t mode);
    // The text of source, re-encoded; characters this encoding cannot store are left out.
    explicit CCPString(const IString& source);

    static P<CCPString> createFrom(const String& source);
};

}  // namespace zimra
