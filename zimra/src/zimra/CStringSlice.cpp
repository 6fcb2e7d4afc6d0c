// Slices: strings over a range of another string's bytes.
#include "zimra/CStringSlice.h"

namespace zimra {

CStringSlice::CStringSlice(const uint8_t* text, int32_t bytes, int32_t chars,
                           const ICharEncoding* textEncoding, const IString* source)
    : CString(text, bytes, chars, false, textEncoding, kReference),
      base(const_cast<IString*>(source)) {}

CStringSlice::~CStringSlice() = default;

}  // namespace zimra
