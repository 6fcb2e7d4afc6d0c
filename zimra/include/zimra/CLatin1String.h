// Latin-1 text: one byte per code point U+0000..U+00FF.
#pragma once

#include "zimra/CString.h"

namespace zimra {

class String;

class CLatin1String : public CString {
public:
    // byteLength -1: up to the zero byte.
    CLatin1String(const char* data, int32_t byteLength, int32_t mode);
    // The text of source, re-encoded; characters above U+00FF become '?'.
    explicit CLatin1String(const String& source);
};

}  // namespace zimra
