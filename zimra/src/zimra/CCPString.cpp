// Code-page text (the fixed Windows-1252 table): the storage of narrow literals.
#include "zimra/CCPString.h"

#include "SharedEncodings.h"
#include "zimra/String.h"

namespace zimra {

CCPString::CCPString(const void* data, int32_t byteLength, int32_t length, int32_t mode)
    : CString(static_cast<const uint8_t*>(data), byteLength, length, byteLength == -1, detail::codePageEncoding(), mode) {}

CCPString::CCPString(const IString& source) : CString(source, detail::codePageEncoding()) {}

P<CCPString> CCPString::createFrom(const String& source) {
    return P<CCPString>::adopt(new CCPString(*source));
}

}  // namespace zimra
