// The wx side of the application's language: wx's own texts and the program's wx texts are both answered
// from the framework's string localiser under "id:" and the English text, through a wx locale whose
// catalogs are ours.
#pragma once

#include <map>
#include <string>

#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/translation.h>

#include "crv_lang/ILanguageManagerListener.h"
#include "zimra/CObject.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace wxutil {

// A wx locale the language manager holds by a counted pointer.
class CLocale : public wxLocale, public zimra::CObject {};

class CLanguageManager : public zimra::CObject, public virtual crv_lang::ILanguageManagerListener {
public:
    // The number under which the locale of every language is registered with wx, so that wx always asks
    // our catalogs and lays out left to right.
    static constexpr int kCustomLanguage = 9999999;

    CLanguageManager() = default;
    ~CLanguageManager() override;

    // The translation of an English text; valid until the next language change. The same text gives the
    // same pointer until then.
    const wchar_t* getString(const zimra::String& text);
    const wxString* getStringRef(const zimra::String& text);
    // Forgets every translation, then makes a wx locale for the language whose catalogs are ours.
    void setCurrentlanguageID(const zimra::CLocaleInfo& language) override;

    zimra::CLocaleInfo getLanguage() const { return language; }
    CLocale* getLocale() const { return locale.get(); }
    // "de-DE" -> "de_DE", "pt-br" -> "pt_BR".
    static wxString wxLanguageName(const zimra::String& tag);

private:
    zimra::P<CLocale> locale;
    // By the UTF-8 text of the key.
    std::map<std::string, wxString> cache;
    wxCriticalSection lock;
    zimra::CLocaleInfo language;
};

// Serves every domain and language with one catalog: the texts the string localiser holds under "id:"
// and an English text, as translations of that text.
class CCatalogLoader : public wxTranslationsLoader {
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override;
    // The current language only: wx loads nothing it is not told is there.
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;
};

wxString localize(const zimra::String& key, const zimra::String& defaultText);
// The language manager's translation of a code-page text.
const wchar_t* translate(const char* text);

}  // namespace wxutil

// A framework string as a wx string, through UTF-8.
wxString ZimraToWxString(const zimra::String& text);

// Hooks the wx language manager to the application's language manager once per process.
struct IniWXLanguageManager {
    // True for the call that did it.
    static bool _init();
};

namespace zimra {
template <>
P<wxutil::CLanguageManager>& createSingleton<wxutil::CLanguageManager>(P<wxutil::CLanguageManager>& out);
}  // namespace zimra
