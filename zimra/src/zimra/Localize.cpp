// The lookup of user texts by key: no language is loaded yet, so every key yields its default.
#include "zimra/Localize.h"

namespace zimra {

String localize(const String&, const String& defaultText) {
    return defaultText;
}

}  // namespace zimra
