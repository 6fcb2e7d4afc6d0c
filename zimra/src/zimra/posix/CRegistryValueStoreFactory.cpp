// The value-store factory of "registry" URIs.
#include "zimra/posix/CRegistryValueStoreFactory.h"

#include <string>

#include "CRegistryText.h"
#include "zimra/CError.h"
#include "zimra/Create.h"
#include "zimra/IURI.h"
#include "zimra/posix/CRegistryValueStore.h"

namespace zimra::posix {

using registrytext::stringOf;
using registrytext::utf8Of;

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%00" stays as it is: no key name may be cut short by a zero character.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0 && (high | low) != 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

RegistryBaseKey parseRegistryBaseKey(const String& name) {
    const std::string text = utf8Of(name);
    if (startsWith(text, "HKEY_CURRENT_USER"))
        return RegistryBaseKey::CurrentUser;
    if (startsWith(text, "HKEY_LOCAL_MACHINE"))
        return RegistryBaseKey::LocalMachine;
    if (startsWith(text, "HKEY_CLASSES_ROOT"))
        return RegistryBaseKey::ClassesRoot;
    if (startsWith(text, "HKEY_USERS"))
        return RegistryBaseKey::Users;
    throw CError(stringOf("Unknown registry base key: " + text), String(u""));
}

P<IValueStore> CRegistryValueStoreFactory::createValueStore(const IURI& uri, int32_t accessMode) {
    // The text, not the URI's parts: a registry URI is opaque, everything after the scheme's colon
    // up to a query or fragment is its path.
    const std::string text = utf8Of(uri.toString());
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return nullptr;
    std::string scheme = text.substr(0, colon);
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (scheme != "registry")
        return nullptr;
    const std::string path = percentDecoded(text.substr(colon + 1, text.find_first_of("?#", colon + 1) - colon - 1));
    const size_t slash = path.find('/');
    const std::string base = path.substr(0, slash);
    std::string subPath = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (char& c : subPath) {
        if (c == '/')
            c = '\\';
    }
    return create<CRegistryValueStore>(parseRegistryBaseKey(stringOf(base)), stringOf(subPath), accessMode, false);
}

}  // namespace zimra::posix
