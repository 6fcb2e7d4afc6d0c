// The registry keys under which the application's services keep their values.
#include "RegistrySection.h"

#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IValueStoreManager.h"
#include "zimra/StringConversion.h"

namespace klndsk {

zimra::P<zimra::IValueStore> OpenRegistrySection(const std::u16string& key, const std::string& name) {
    std::string path = "HKEY_CURRENT_USER/" + WideToUtf8(key) + "/" + name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const zimra::P<zimra::IURI> uri = zimra::create<zimra::CURI>(
        zimra::String("registry"), zimra::fromUTF8(std::string_view(path)), zimra::String(nullptr),
        zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr));
    return zimra::get<zimra::IValueStoreManager>()->createValueStore(
        *uri, zimra::IValueStore::kRead | zimra::IValueStore::kWrite);
}

std::u16string ApplicationRegistryKey() {
    IKlnDskApp* app = getApp();
    return app ? app->getRegistryKey() : std::u16string(u"Software\\Corvane\\Corvane Kiln Works 27");
}

std::u16string CommonRegistryKey() {
    IKlnDskApp* app = getApp();
    return app ? app->getCommonRegistryKey() : std::u16string(u"Software\\Corvane\\common\\Corvane Kiln Works");
}

}  // namespace klndsk
