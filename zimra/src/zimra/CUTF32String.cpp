// UTF-32 text: one 32-bit unit per character.
#include "zimra/CUTF32String.h"

#include <climits>

#include "SharedEncodings.h"
#include "StringTranscoder.h"
#include "zimra/String.h"

namespace zimra {

namespace {

int32_t bytesOfUnits(int32_t count) {
    if (count > INT32_MAX / 4)
        detail::throwTextTooLong();
    return count < 0 ? -1 : count * 4;
}

}  // namespace

CUTF32String::CUTF32String(const char32_t* data, int32_t count, int32_t mode)
    : CString(reinterpret_cast<const uint8_t*>(data), bytesOfUnits(count), count, count == -1,
              detail::utf32Encoding(), mode) {}

CUTF32String::CUTF32String(const IString& source) : CString(source, detail::utf32Encoding()) {}

P<CUTF32String> CUTF32String::createFrom(const String& source) {
    return P<CUTF32String>::adopt(new CUTF32String(*source));
}

}  // namespace zimra
