// Percent-coding of texts for URL query strings (RFC 3986 unreserved set, upper-case hexadecimal digits).
#pragma once

#include "zimra/String.h"

namespace zimra {

// The UTF-8 bytes of the text: letters, digits and "-._~" are kept, every other byte becomes "%XX".
String urlEncode(const String& text);
// As urlEncode, but a space becomes "+", as HTML forms send it.
String urlEncodeForm(const String& text);
// "%XX" escapes turned back into bytes, which are then read as UTF-8. A "%" that is not followed by two
// hexadecimal digits stays as it is, except that an escape cut short by the end of the text is dropped.
// "+" stays "+".
String urlDecode(const String& text);

}  // namespace zimra
