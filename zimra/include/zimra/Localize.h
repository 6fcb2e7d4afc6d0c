// The lookup of user texts by key, with the English text written at the call site as the default.
#pragma once

#include "zimra/String.h"

namespace zimra {

// The text of the key in the current language, or the default when the key has no text.
String localize(const String& key, const String& defaultText);

}  // namespace zimra
