// The application's language manager.
#include "crv_lang/CLanguageManager.h"

#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"

namespace crv_lang {

void CLanguageManager::addListener(const zimra::P<ILanguageManagerListener>& listener) {
    if (listener)
        listeners.push_back(listener);
}

bool CLanguageManager::setLanguage(const zimra::CLocaleInfo& language) {
    current = language;
    // A listener may add listeners while it is told; those hear of the next change.
    const std::vector<zimra::P<ILanguageManagerListener>> told = listeners;
    for (const zimra::P<ILanguageManagerListener>& listener : told)
        listener->setCurrentlanguageID(language);
    return true;
}

}  // namespace crv_lang

namespace zimra {
template <>
P<crv_lang::CLanguageManager>& createSingleton<crv_lang::CLanguageManager>(P<crv_lang::CLanguageManager>& out) {
    out = create<crv_lang::CLanguageManager>();
    return out;
}
}  // namespace zimra

namespace LanguageManagerHolder {
zimra::P<crv_lang::CLanguageManager> get() {
    return zimra::CGlobalObjFactory::get<crv_lang::CLanguageManager>();
}
}  // namespace LanguageManagerHolder
