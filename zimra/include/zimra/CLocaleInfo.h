// A language and a country named by their ISO codes ("de-DE", "en-GB"): a small value pointing into the
// framework's constant tables of ISO 639-2 languages and ISO 3166-1 countries.
#pragma once

#include "zimra/String.h"

namespace zimra {

// Texts are UTF-8 pointers into the tables, null where absent. A record made by default is valid and
// empty; a failed parse is invalid.
class CLocaleInfo {
public:
    enum ParseMode {
        kLanguageName = 0,   // the English name, ignoring case
        kLanguageCode2 = 1,  // ISO 639-1, ignoring case
        kLanguageCode3 = 2,  // the stored ISO 639-2 text ("ger/deu" for a code pair), ignoring case
        kCountryName = 3,    // ignoring case
        kCountryCode = 4,    // exactly as written
        kTag = 5,            // language-country: ISO 639-1 or terminology code, then the country code
    };

    CLocaleInfo() = default;

    static CLocaleInfo parse(const String& text, int32_t mode);
    // The user's locale from LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" reads as de-DE).
    static CLocaleInfo fromUserDefaultLocale();

    // Language part (ISO 639-1, else the terminology code) and country code joined by "-", or either
    // alone, or the empty text.
    String getTag() const;
    // The terminology three-letter code ("deu" of "ger/deu"), or null.
    const char* getLanguageCode3() const;

    bool isValid() const { return valid; }
    bool isEmpty() const { return !hasLanguageName() && !hasCountryName(); }
    bool hasLanguageName() const { return present(languageName); }
    bool hasLanguageCode2() const { return present(languageCode2); }
    bool hasLanguageCode3() const { return present(languageCode3); }
    bool hasCountryCode() const { return present(countryCode); }
    bool hasCountryName() const { return present(countryName); }

    const char* getLanguageName() const { return languageName; }
    const char* getLanguageCode2() const { return languageCode2; }
    const char* getStoredLanguageCode3() const { return languageCode3; }
    const char* getCountryCode() const { return countryCode; }
    const char* getCountryName() const { return countryName; }

    bool languageEquals(const CLocaleInfo& other) const;
    bool countryEquals(const CLocaleInfo& other) const;
    bool equals(const CLocaleInfo& other) const { return languageEquals(other) && countryEquals(other); }
    bool notEquals(const CLocaleInfo& other) const { return !equals(other); }

    // The framework's five records.
    static const CLocaleInfo& deDE();
    static const CLocaleInfo& enGB();
    static const CLocaleInfo& enUS();
    static const CLocaleInfo& esES();
    static const CLocaleInfo& ukUA();

private:
    static bool present(const char* text) { return text && *text; }
    static CLocaleInfo invalid();

    bool valid = true;
    const char* languageCode3 = nullptr;
    const char* languageCode2 = nullptr;
    const char* languageName = nullptr;
    const char* countryCode = nullptr;
    const char* countryName = nullptr;
};

}  // namespace zimra
