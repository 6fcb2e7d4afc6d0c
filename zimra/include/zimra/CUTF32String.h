// UTF-32 text: one 32-bit unit per character.
#pragma once

#include "zimra/CString.h"

namespace zimra {

class String;

class CUTF32String : public CString {
public:
    // count: units, -1 up to the zero unit; the byte length is 4 x count.
    CUTF32String(const char32_t* data, int32_t count, int32_t mode);
    // The text of source, re-encoded.
    explicit CUTF32String(const IString& source);

    static P<CUTF32String> createFrom(const String& source);
};

}  // namespace zimra
