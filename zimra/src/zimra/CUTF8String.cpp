// UTF-8 text, the framework's default storage.
#include "zimra/CUTF8String.h"

#include "SharedEncodings.h"
#include "zimra/String.h"

namespace zimra {

CUTF8String::CUTF8String(const void* data, int32_t byteLength, int32_t length, int32_t mode)
    : CString(static_cast<const uint8_t*>(data), byteLength, length, byteLength == -1, detail::utf8Encoding(), mode) {}

CUTF8String::CUTF8String(const IString& source) : CString(source, detail::utf8Encoding()) {}

P<CUTF8String> CUTF8String::createFrom(const String& source) {
    return P<CUTF8String>::adopt(new CUTF8String(*source));
}

}  // namespace zimra
