// The lookup of user texts by key through the process-wide string localizer.
#include "zimra/Localize.h"

#include "zimra/CGlobalObjFactory.h"
#include "zimra/IStringLocalizer.h"

namespace zimra {

String localize(const String& key, const String& defaultText) {
    return get<IStringLocalizer>()->getText(key, defaultText);
}

}  // namespace zimra
