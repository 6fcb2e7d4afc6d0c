// The application's language: the current language record and the listeners told of each change. One
// manager per process, made on first use by the global object factory (LanguageManagerHolder::get).
#pragma once

#include <cstddef>
#include <vector>

#include "crv_lang/ILanguageManagerListener.h"
#include "zimra/CLocaleInfo.h"
#include "zimra/CObject.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace crv_lang {

class CLanguageManager : public zimra::CObject {
public:
    CLanguageManager() = default;
    ~CLanguageManager() override = default;

    // Kept until the manager goes; a listener added twice is told twice.
    void addListener(const zimra::P<ILanguageManagerListener>& listener);
    // Stores the language and tells every listener, in the order they were added. Always true.
    bool setLanguage(const zimra::CLocaleInfo& language);
    // The empty record until a language is set.
    zimra::CLocaleInfo getCurrentLanguage() const { return current; }
    size_t getListenerCount() const { return listeners.size(); }

private:
    zimra::CLocaleInfo current;
    std::vector<zimra::P<ILanguageManagerListener>> listeners;
};

}  // namespace crv_lang

namespace zimra {
template <>
P<crv_lang::CLanguageManager>& createSingleton<crv_lang::CLanguageManager>(P<crv_lang::CLanguageManager>& out);
}  // namespace zimra

namespace LanguageManagerHolder {
// The process's language manager, made on first use.
zimra::P<crv_lang::CLanguageManager> get();
}  // namespace LanguageManagerHolder
