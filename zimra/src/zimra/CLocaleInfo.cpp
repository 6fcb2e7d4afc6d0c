// A language and a country named by their ISO codes, over the framework's constant tables.
#include "zimra/CLocaleInfo.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MessageText.h"

namespace zimra {

namespace localeinfo {

struct LanguageRow {
    const char* code3;
    const char* code2;
    const char* name;
};

struct CountryRow {
    const char* code;
    const char* name;
};

#include "LocaleTables.inc"

bool equalIgnoringCase(const char* a, const char* b) {
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        const char x = static_cast<char>(*a >= 'A' && *a <= 'Z' ? *a + 32 : *a);
        const char y = static_cast<char>(*b >= 'A' && *b <= 'Z' ? *b + 32 : *b);
        if (x != y)
            return false;
    }
    return *a == *b;
}

// The terminology code of a stored ISO 639-2 text: the text itself, the part after "/" of a code pair,
// and "qtz" of the reserved range.
const char* terminologyOf(const char* stored) {
    if (!stored)
        return nullptr;
    const size_t length = std::strlen(stored);
    if (length == 3)
        return stored;
    if (length == 7)
        return stored + 4;
    return nullptr;
}

}  // namespace localeinfo

CLocaleInfo CLocaleInfo::invalid() {
    CLocaleInfo record;
    record.valid = false;
    return record;
}

CLocaleInfo CLocaleInfo::parse(const String& given, int32_t mode) {
    using namespace localeinfo;
    CLocaleInfo record = invalid();
    const std::string text = detail::utf8Of(given);
    if (text.empty())
        return record;
    const auto takeLanguage = [&record](const LanguageRow& row) {
        record.languageCode3 = row.code3;
        record.languageCode2 = row.code2;
        record.languageName = row.name;
        record.valid = true;
    };
    const auto takeCountry = [&record](const CountryRow& row) {
        record.countryCode = row.code;
        record.countryName = row.name;
        record.valid = true;
    };
    switch (mode) {
    case kLanguageName:
    case kLanguageCode2:
    case kLanguageCode3:
        for (const LanguageRow& row : kLanguageRows) {
            const char* field = mode == kLanguageName ? row.name : mode == kLanguageCode2 ? row.code2 : row.code3;
            if (*field && equalIgnoringCase(field, text.c_str())) {
                takeLanguage(row);
                break;
            }
        }
        return record;
    case kCountryName:
    case kCountryCode:
        for (const CountryRow& row : kCountryRows) {
            if (mode == kCountryName ? equalIgnoringCase(row.name, text.c_str()) : text == row.code) {
                takeCountry(row);
                break;
            }
        }
        return record;
    case kTag:
        break;
    default:
        return record;
    }
    // Pieces between "-", empty ones skipped; exactly two make a tag.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('-', start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (pieces.size() != 2)
        return invalid();
    for (const LanguageRow& row : kLanguageRows) {
        if ((*row.code2 && equalIgnoringCase(row.code2, pieces[0].c_str())) ||
            equalIgnoringCase(terminologyOf(row.code3), pieces[0].c_str())) {
            takeLanguage(row);
            break;
        }
    }
    if (!record.valid)
        return record;
    // Only a known country makes the record valid again; the language stays either way.
    record.valid = false;
    for (const CountryRow& row : kCountryRows) {
        if (equalIgnoringCase(row.code, pieces[1].c_str())) {
            takeCountry(row);
            break;
        }
    }
    return record;
}

CLocaleInfo CLocaleInfo::fromUserDefaultLocale() {
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    // "de_DE.UTF-8@euro" is de-DE.
    name = name.substr(0, name.find_first_of(".@"));
    for (char& c : name)
        c = c == '_' ? '-' : c;
    return parse(fromUTF8(name), kTag);
}

const char* CLocaleInfo::getLanguageCode3() const { return localeinfo::terminologyOf(languageCode3); }

String CLocaleInfo::getTag() const {
    std::string language = present(languageCode2) ? languageCode2 : "";
    if (language.empty() && present(getLanguageCode3()))
        language = getLanguageCode3();
    const std::string country = present(countryCode) ? countryCode : "";
    if (!language.empty() && !country.empty())
        return fromUTF8(language + "-" + country);
    return fromUTF8(!language.empty() ? language : country);
}

bool CLocaleInfo::languageEquals(const CLocaleInfo& other) const {
    using localeinfo::equalIgnoringCase;
    if (!other.languageName)
        return !languageName;
    if (!languageName)
        return false;
    return equalIgnoringCase(languageName, other.languageName) &&
           equalIgnoringCase(languageCode2, other.languageCode2) &&
           equalIgnoringCase(getLanguageCode3(), other.getLanguageCode3());
}

bool CLocaleInfo::countryEquals(const CLocaleInfo& other) const {
    using localeinfo::equalIgnoringCase;
    if (!other.countryName)
        return !countryName;
    if (!countryName)
        return false;
    return equalIgnoringCase(countryName, other.countryName) && equalIgnoringCase(countryCode, other.countryCode);
}

const CLocaleInfo& CLocaleInfo::deDE() {
    static const CLocaleInfo record = parse(String("de-DE"), kTag);
    return record;
}

const CLocaleInfo& CLocaleInfo::enGB() {
    static const CLocaleInfo record = parse(String("en-GB"), kTag);
    return record;
}

const CLocaleInfo& CLocaleInfo::enUS() {
    static const CLocaleInfo record = parse(String("en-US"), kTag);
    return record;
}

const CLocaleInfo& CLocaleInfo::esES() {
    static const CLocaleInfo record = parse(String("es-ES"), kTag);
    return record;
}

const CLocaleInfo& CLocaleInfo::ukUA() {
    static const CLocaleInfo record = parse(String("uk-UA"), kTag);
    return record;
}

}  // namespace zimra
