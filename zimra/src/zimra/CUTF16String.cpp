// UTF-16 text given as bytes (16-bit little-endian units).
#include "zimra/CUTF16String.h"

#include "SharedEncodings.h"
#include "zimra/String.h"

namespace zimra {

CUTF16String::CUTF16String(const void* data, int32_t byteLength, int32_t length, int32_t mode)
    : CString(static_cast<const uint8_t*>(data), byteLength, length, byteLength == -1, detail::utf16Encoding(), mode) {}

CUTF16String::CUTF16String(const IString& source) : CString(source, detail::utf16Encoding()) {}

P<CUTF16String> CUTF16String::createFrom(const String& source) {
    return P<CUTF16String>::adopt(new CUTF16String(*source));
}

}  // namespace zimra
