// Latin-1 text: one byte per code point U+0000..U+00FF.
#include "zimra/CLatin1String.h"

#include "SharedEncodings.h"
#include "zimra/String.h"

namespace zimra {

CLatin1String::CLatin1String(const char* data, int32_t byteLength, int32_t mode)
    : CString(reinterpret_cast<const uint8_t*>(data), byteLength, byteLength, byteLength == -1,
              detail::latin1Encoding(), mode) {}

CLatin1String::CLatin1String(const String& source)
    : CString(*source, detail::latin1Encoding()) {}

}  // namespace zimra
