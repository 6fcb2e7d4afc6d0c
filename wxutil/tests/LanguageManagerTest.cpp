// The wx side of the application's language: its hook-up, its lookups, and wx's own texts served from the
// framework's string localiser.
#include <gtest/gtest.h>

#include <wx/intl.h>
#include <wx/translation.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "crv_lang/CLanguageManager.h"
#include "testsupport/RunTool.h"
#include "wxutil/CLanguageManager.h"
#include "wxutil/MessageCatalogData.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IStringLocalizer.h"
#include "zimra/StringConversion.h"

namespace wxutil {
namespace {

zimra::P<CLanguageManager> wxLanguageManager() {
    return zimra::CGlobalObjFactory::get<CLanguageManager>();
}

void storeText(const char* key, const char16_t* text) {
    zimra::CGlobalObjFactory::get<zimra::IStringLocalizer>()->setText(zimra::String(key), zimra::String(text));
}

TEST(IniWXLanguageManager, HooksTheWxSideUpOnce) {
    const zimra::P<crv_lang::CLanguageManager> application = LanguageManagerHolder::get();
    const size_t before = application->getListenerCount();
    EXPECT_TRUE(IniWXLanguageManager::_init());
    EXPECT_EQ(application->getListenerCount(), before + 1);
    EXPECT_FALSE(IniWXLanguageManager::_init());
    EXPECT_EQ(application->getListenerCount(), before + 1);

    // A language set by the application reaches wx: its own texts come from the string localiser.
    storeText("id:Cancel", u"Abbrechen");
    storeText("id:&Open", u"Ö&ffnen");
    EXPECT_TRUE(application->setLanguage(zimra::CLocaleInfo::deDE()));
    EXPECT_EQ(zimra::toUtf8Text(wxLanguageManager()->getLanguage().getTag()), "de-DE");
    ASSERT_NE(wxLanguageManager()->getLocale(), nullptr);
    EXPECT_EQ(wxGetTranslation("Cancel"), "Abbrechen");
    EXPECT_EQ(wxGetTranslation("&Open"), wxString(L"\u00d6&ffnen"));
    EXPECT_EQ(wxGetTranslation("Never stored"), "Never stored");
}

TEST(CLanguageManager, LooksTextsUpOncePerLanguage) {
    auto manager = wxLanguageManager();
    storeText("id:Apply", u"Anwenden");
    const wchar_t* applied = manager->getString(zimra::String("Apply"));
    EXPECT_EQ(wxString(applied), "Anwenden");
    EXPECT_EQ(manager->getString(zimra::String("Apply")), applied);
    EXPECT_EQ(*manager->getStringRef(zimra::String("Not translated")), "Not translated");
    // Cached until the language changes, then asked again.
    storeText("id:Apply", u"\u00dcbernehmen");
    EXPECT_EQ(wxString(manager->getString(zimra::String("Apply"))), "Anwenden");
    manager->setCurrentlanguageID(zimra::CLocaleInfo::enGB());
    EXPECT_EQ(wxString(manager->getString(zimra::String("Apply"))), wxString(L"\u00dcbernehmen"));
    EXPECT_EQ(ZimraToWxString(zimra::String(u"\u65e5\u672c \U0001F600")), wxString(L"\u65e5\u672c \U0001F600"));
}

TEST(CLanguageManager, NamesLanguagesTheWayWxDoes) {
    EXPECT_EQ(CLanguageManager::wxLanguageName(zimra::String("de-DE")), "de_DE");
    EXPECT_EQ(CLanguageManager::wxLanguageName(zimra::String("pt-br")), "pt_BR");
    EXPECT_EQ(CLanguageManager::wxLanguageName(zimra::String("de")), "de");
}

TEST(MessageCatalogData, IsReadBackByGettext) {
    KILN_REQUIRE_TOOL("msgunfmt");
    const std::string data = buildMessageCatalogData({{"Yes", "Ja"},
                                                      {"Close", "Schlie\xc3\x9f" "en"},
                                                      {"Yes", "Jawohl"},
                                                      {std::string("bad\0text", 8), "x"}});
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "catalog.mo";
    std::ofstream(file, std::ios::binary) << data;
    const auto po = kiln::test::runTool({"msgunfmt", file.string()});
    ASSERT_TRUE(po.ok()) << po.err;
    EXPECT_NE(po.out.find("msgid \"Close\"\nmsgstr \"Schlie\xc3\x9f" "en\""), std::string::npos) << po.out;
    EXPECT_NE(po.out.find("msgid \"Yes\"\nmsgstr \"Ja\""), std::string::npos) << po.out;
    EXPECT_EQ(po.out.find("Jawohl"), std::string::npos);
    EXPECT_EQ(po.out.find("bad"), std::string::npos);
    EXPECT_NE(po.out.find("charset=UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace wxutil
