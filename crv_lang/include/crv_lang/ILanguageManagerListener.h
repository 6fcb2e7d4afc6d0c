// Told by the language manager each time the application's language is set.
#pragma once

#include "zimra/CLocaleInfo.h"
#include "zimra/IBase.h"

namespace crv_lang {

class ILanguageManagerListener : public virtual zimra::IBase {
public:
    virtual void setCurrentlanguageID(const zimra::CLocaleInfo& language) = 0;
};

}  // namespace crv_lang
