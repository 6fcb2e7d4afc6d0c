// The string localizer: key to text, with a fallback localizer asked for keys it does not hold.
#pragma once

#include <utility>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CValueList.h"
#include "zimra/IMutex.h"
#include "zimra/IStringLocalizer.h"

namespace zimra {

// Keys are opaque, compared case-sensitively. Lookups and changes of the texts are serialised by a
// re-entrant mutex, which stays held while the fallback answers.
class CStringLocalizer : public CObject, public virtual IStringLocalizer {
public:
    CStringLocalizer();
    ~CStringLocalizer() override;
    CStringLocalizer(const CStringLocalizer&) = delete;
    CStringLocalizer& operator=(const CStringLocalizer&) = delete;

    void clear() override;
    // A fallback whose chain of localizers of this class leads back to this one is refused with
    // CInvalidArgError: a lookup would never end.
    void setFallback(IStringLocalizer* fallback) override;
    void setText(const String& key, const String& text) override;
    String getText(const String& key, const String& defaultText) override;
    // The keys this localizer holds (not its fallback) that begin with the prefix, with their texts.
    std::vector<std::pair<String, String>> getTextsWithPrefix(const String& prefix);

private:
    CValueList texts;
    P<IStringLocalizer> fallback;
    P<IMutex> mutex;
};

}  // namespace zimra
