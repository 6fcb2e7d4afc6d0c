// Skin and theme server addresses, download-page texts and the product record.
#include "klndsk/SkinDownload.h"

#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/Create.h"
#include "zimra/Localize.h"

namespace klndsk {

namespace skin_download {

constexpr const char16_t* kProductionServer = u"https://skins.kilnworks.corvane.com/";
constexpr const char16_t* kTestServer = u"https://skins-test.kilnworks.corvane.com/";

}  // namespace skin_download

zimra::P<zimra::CURI> GetSkinServerUri() {
    IKlnDskApp* app = getApp();
    const bool test = app && app->isTestServerMode();
    std::u16string address = test ? skin_download::kTestServer : skin_download::kProductionServer;
    if (app)
        address = app->getProfileString(u"Internet", test ? u"SkinTestServer" : u"SkinServer", address);
    zimra::P<zimra::CURI> uri = zimra::create<zimra::CURI>(StringFromCString(address));
    // The base address is the server's root.
    return zimra::create<zimra::CURI>(uri->getScheme(), zimra::String("/"), uri->getHost(), uri->getPortText(),
                                      uri->getUserInfo(), zimra::String(nullptr), zimra::String(nullptr));
}

zimra::P<zimra::CURI> GetThemesUri() {
    const zimra::P<zimra::CURI> base = GetSkinServerUri();
    return zimra::create<zimra::CURI>(*base, zimra::CURI(zimra::String("themes/")));
}

std::map<std::u16string, std::u16string> GetSkinDownloadTexts() {
    static const std::map<std::u16string, std::u16string> texts = [] {
        static const char* const table[][2] = {{"techkwskin.pleaseSelectTheme", "Please select your theme"},
                                               {"techkwskin.sort.caption", "Sort by"},
                                               {"techkwskin.sort.name", "Name"},
                                               {"techkwskin.sort.latest", "Latest"},
                                               {"techkwskin.sort.downloads", "Downloads"},
                                               {"techkwskin.alreadydownloaded", "Already installed"},
                                               {"techkwskin.download", "Download"}};
        std::map<std::u16string, std::u16string> made;
        for (const auto& row : table)
            made[Utf8ToWide(row[0])] = CStringFromString(zimra::localize(zimra::String(row[0]), zimra::String(row[1])));
        return made;
    }();
    return texts;
}

zimra::P<zimra::CVariantMap> MakeProductInfo(const zimra::String& name, const zimra::String& version,
                                            const zimra::String& productCode, const zimra::String& edition,
                                            const zimra::String& language) {
    zimra::P<zimra::CVariantMap> info = zimra::create<zimra::CVariantMap>();
    info->setString(zimra::String("name"), name);
    info->setString(zimra::String("version"), version);
    info->setString(zimra::String("productcode"), productCode);
    info->setString(zimra::String("edition"), edition);
    info->setString(zimra::String("language"), language);
    return info;
}

}  // namespace klndsk
