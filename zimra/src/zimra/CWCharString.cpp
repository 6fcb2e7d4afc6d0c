// UTF-16 text given as char16_t units: the storage of wide literals and wide system text.
#include "zimra/CWCharString.h"

#include "SharedEncodings.h"
#include "zimra/String.h"

namespace zimra {

CWCharString::CWCharString(const char16_t* data, int32_t byteLength, int32_t length, int32_t mode)
    : CString(reinterpret_cast<const uint8_t*>(data), byteLength, length, byteLength == -1, detail::utf16Encoding(), mode) {}

CWCharString::CWCharString(const IString& source) : CString(source, detail::utf16Encoding()) {}

P<CWCharString> CWCharString::createFrom(const String& source) {
    return P<CWCharString>::adopt(new CWCharString(*source));
}

}  // namespace zimra
