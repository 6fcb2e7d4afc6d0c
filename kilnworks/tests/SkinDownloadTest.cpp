// The skin server's addresses in both modes, the download texts and the product record.
#include <gtest/gtest.h>

#include "FakeApp.h"
#include "klndsk/SkinDownload.h"
#include "klndsk/TextConversion.h"

using namespace klndsk;

namespace {

std::string u8(const zimra::String& text) { return WideToUtf8(CStringFromString(text)); }

TEST(SkinDownload, AddressesFollowTheTestServerModeAndTheSettings) {
    test::FakeApp app;
    EXPECT_EQ(u8(GetSkinServerUri()->toString()), "https://skins.kilnworks.corvane.com/");
    EXPECT_EQ(u8(GetThemesUri()->toString()), "https://skins.kilnworks.corvane.com/themes/");
    app.testServer = true;
    EXPECT_EQ(u8(GetThemesUri()->toString()), "https://skins-test.kilnworks.corvane.com/themes/");
    app.writeProfileString(u"Internet", u"SkinTestServer", u"http://127.0.0.1:8123/some/path?x=1");
    EXPECT_EQ(u8(GetSkinServerUri()->toString()), "http://127.0.0.1:8123/");
    EXPECT_EQ(u8(GetThemesUri()->toString()), "http://127.0.0.1:8123/themes/");
}

TEST(SkinDownload, TextsAreCopiesOfOneMap) {
    std::map<std::u16string, std::u16string> first = GetSkinDownloadTexts();
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(WideToUtf8(first[u"techkwskin.sort.latest"]), "Latest");
    first[u"techkwskin.sort.latest"] = u"changed";
    EXPECT_EQ(WideToUtf8(GetSkinDownloadTexts()[u"techkwskin.sort.latest"]), "Latest");
}

TEST(SkinDownload, TheProductRecordHasAllFiveKeysEvenWhenEmpty) {
    zimra::P<zimra::CVariantMap> info =
        MakeProductInfo(zimra::String(""), zimra::String(""), zimra::String(""), zimra::String(""), zimra::String(""));
    for (const char* key : {"name", "version", "productcode", "edition", "language"})
        EXPECT_TRUE(info->has(zimra::String(key))) << key;
    zimra::P<zimra::CVariantMap> filled = MakeProductInfo(zimra::String("Kiln Works"), zimra::String("27.0"),
                                                          zimra::String("KW27"), zimra::String("Pro"), zimra::String("de-DE"));
    EXPECT_EQ(u8(filled->getString(zimra::String("productcode"), zimra::String(""))), "KW27");
}

}  // namespace
