// The engine's settings.
#include "EngineSettings.h"

#include "vexa/DiscTypes.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CKnownFolders.h"
#include "zimra/posix/CRegistry.h"
#include "zimra/posix/CRegistryKey.h"

#include <cerrno>
#include <sys/stat.h>

namespace vexa::lib {

Fault faultFromText(const std::string& text) {
    if (text == "BufferUnderrun")
        return Fault::BufferUnderrun;
    if (text == "MediumFull")
        return Fault::MediumFull;
    if (text == "WriteError")
        return Fault::WriteError;
    if (text == "UserAbort")
        return Fault::UserAbort;
    return Fault::None;
}

RecorderSettings readRecorderSettings() {
    RecorderSettings settings;
    try {
        using namespace zimra::posix;
        auto hive = CRegistry::openBaseKey(RegistryBaseKey::CurrentUser, false);
        auto key = hive->getRootKey()->openKey(zimra::fromUTF8(kRecorderKey));
        if (!key)
            return settings;
        if (auto type = key->getValue(zimra::fromUTF8("DiscType")); type && type->getType() == kRegDWord) {
            const auto value = static_cast<std::int32_t>(type->getDWord());
            if (IsWritableDiscType(value))
                settings.discType = value;
        }
        if (auto fault = key->getValue(zimra::fromUTF8("Fault")); fault && fault->getType() == kRegSZ) {
            const zimra::String utf8 = zimra::toUTF8Encoded(fault->getString());
            settings.fault = faultFromText(std::string(reinterpret_cast<const char*>(utf8->getData()),
                                                       static_cast<std::size_t>(utf8->getByteLength())));
        }
    } catch (const std::exception&) {
        // A damaged store leaves the defaults; the program reports store damage itself.
    }
    return settings;
}

std::string engineDataFolder() {
    std::string folder = zimra::posix::CKnownFolders::baseFolder("XDG_DATA_HOME", ".local/share");
    if (folder.empty())
        folder = "/tmp/";
    for (const char* part : {"kilnworks27/", "vexa/"}) {
        folder += part;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            break;
    }
    return folder;
}

}  // namespace vexa::lib
