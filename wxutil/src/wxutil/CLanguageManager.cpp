// The wx side of the application's language.
#include "wxutil/CLanguageManager.h"

#include <wx/log.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "crv_lang/CLanguageManager.h"
#include "wxutil/MessageCatalogData.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CStringLocalizer.h"
#include "zimra/Create.h"
#include "zimra/Localize.h"
#include "zimra/StringConversion.h"

namespace wxutil {
namespace {

const char kTextKeyPrefix[] = "id:";

zimra::String catalogKeyOf(const zimra::String& text) {
    return zimra::String(kTextKeyPrefix) + text;
}

}  // namespace

CLanguageManager::~CLanguageManager() {
    locale = nullptr;
}

const wxString* CLanguageManager::getStringRef(const zimra::String& text) {
    const zimra::String key = catalogKeyOf(text);
    const std::string cacheKey = zimra::toUtf8Text(key);
    wxCriticalSectionLocker locker(lock);
    const auto found = cache.find(cacheKey);
    if (found != cache.end())
        return &found->second;
    const wxString translated = ZimraToWxString(zimra::localize(key, text));
    return &cache.emplace(cacheKey, translated).first->second;
}

const wchar_t* CLanguageManager::getString(const zimra::String& text) {
    return getStringRef(text)->wc_str();
}

wxString CLanguageManager::wxLanguageName(const zimra::String& tag) {
    wxString name = ZimraToWxString(tag);
    name.Replace("-", "_");
    const int split = name.Find('_');
    if (split == wxNOT_FOUND)
        return name;
    return name.Left(static_cast<size_t>(split) + 1) + name.Mid(static_cast<size_t>(split) + 1).Upper();
}

void CLanguageManager::setCurrentlanguageID(const zimra::CLocaleInfo& newLanguage) {
    {
        wxCriticalSectionLocker locker(lock);
        cache.clear();
        language = newLanguage;
    }
    const wxString name = wxLanguageName(newLanguage.getTag());
    const wxLanguageInfo* found = wxLocale::FindLanguageInfo(name);
    const int number = found ? found->Language : wxLANGUAGE_DEFAULT;

    locale = nullptr;
    locale = zimra::create<CLocale>();
    if (const wxLanguageInfo* known = wxLocale::GetLanguageInfo(number)) {
        wxLanguageInfo custom = *known;
        custom.Language = kCustomLanguage;
        custom.LayoutDirection = wxLayout_LeftToRight;
        wxLocale::AddLanguage(custom);
    }
    {
        // A locale the C library does not have is no error here: the texts do not depend on it.
        wxLogNull quiet;
        locale->Init(kCustomLanguage, wxLOCALE_LOAD_DEFAULT);
    }
    // The locale brings its own translations object; ours serves it, and wx's own texts are asked again.
    if (wxTranslations* translations = wxTranslations::Get()) {
        translations->SetLoader(new CCatalogLoader());
        translations->SetLanguage(name);
        wxLogNull quiet;
        translations->AddStdCatalog();
    }
}

wxMsgCatalog* CCatalogLoader::LoadCatalog(const wxString& domain, const wxString&) {
    // wx's catalogs cannot be asked a text at a time, so the catalog holds every text stored for wx.
    std::vector<std::pair<std::string, std::string>> entries;
    const zimra::P<zimra::IStringLocalizer> localizer = zimra::CGlobalObjFactory::get<zimra::IStringLocalizer>();
    if (auto* texts = dynamic_cast<zimra::CStringLocalizer*>(localizer.get())) {
        const size_t prefixLength = sizeof(kTextKeyPrefix) - 1;
        for (const auto& [key, text] : texts->getTextsWithPrefix(zimra::String(kTextKeyPrefix))) {
            const std::string original = zimra::toUtf8Text(key).substr(prefixLength);
            if (!original.empty())
                entries.emplace_back(original, zimra::toUtf8Text(text));
        }
    }
    const std::string data = buildMessageCatalogData(entries);
    return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(data.data(), data.size()), domain);
}

wxArrayString CCatalogLoader::GetAvailableTranslations(const wxString&) const {
    wxArrayString available;
    const zimra::P<CLanguageManager> manager = zimra::CGlobalObjFactory::get<CLanguageManager>();
    available.push_back(CLanguageManager::wxLanguageName(manager->getLanguage().getTag()));
    return available;
}

wxString localize(const zimra::String& key, const zimra::String& defaultText) {
    return ZimraToWxString(zimra::localize(key, defaultText));
}

const wchar_t* translate(const char* text) {
    const zimra::P<CLanguageManager> manager = zimra::CGlobalObjFactory::get<CLanguageManager>();
    return manager->getString(zimra::String(text));
}

}  // namespace wxutil

wxString ZimraToWxString(const zimra::String& text) {
    const std::string bytes = zimra::toUtf8Text(text);
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

bool IniWXLanguageManager::_init() {
    static bool initialised = false;
    if (initialised)
        return false;
    const zimra::P<wxutil::CLanguageManager> wxSide = zimra::CGlobalObjFactory::get<wxutil::CLanguageManager>();
    const zimra::P<crv_lang::CLanguageManager> application = LanguageManagerHolder::get();
    application->addListener(zimra::P<crv_lang::ILanguageManagerListener>(wxSide.get()));
    initialised = true;
    return true;
}

namespace zimra {
template <>
P<wxutil::CLanguageManager>& createSingleton<wxutil::CLanguageManager>(P<wxutil::CLanguageManager>& out) {
    out = create<wxutil::CLanguageManager>();
    return out;
}
}  // namespace zimra
