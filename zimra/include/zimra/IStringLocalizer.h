// The lookup of user texts by key, with a fallback localizer for keys it does not hold.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

class IStringLocalizer : public virtual IBase {
public:
    // Removes every text.
    virtual void clear() = 0;
    // Replaces the fallback (may be null); the localizer keeps its own reference.
    virtual void setFallback(IStringLocalizer* fallback) = 0;
    // Replaces any text stored under the key.
    virtual void setText(const String& key, const String& text) = 0;
    // The text of the key, also when it is empty; without one the fallback's answer, else the default.
    virtual String getText(const String& key, const String& defaultText) = 0;
};

// get<IStringLocalizer>(): an empty CStringLocalizer, filled by the language support.
template <>
P<IStringLocalizer>& createSingleton<IStringLocalizer>(P<IStringLocalizer>& out);

}  // namespace zimra
