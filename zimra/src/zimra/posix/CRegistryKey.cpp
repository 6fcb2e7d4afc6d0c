// An open key of a registry hive.
#include "zimra/posix/CRegistryKey.h"

#include <utility>

#include "CRegistryText.h"

namespace zimra::posix {

using registrytext::utf8Of;

CRegistryKey::CRegistryKey(const P<CRegistry>& hive, int64_t id, std::string path)
    : hive(hive), id(id), path(std::move(path)) {}

String CRegistryKey::getPath() const {
    if (path.empty())
        return hive->getName();
    return registrytext::stringOf(utf8Of(hive->getName()) + "\\" + path);
}

P<CRegistryKey> CRegistryKey::openKey(const String& subPath) {
    const auto found = hive->findKey(id, path, utf8Of(subPath), false);
    if (!found)
        return nullptr;
    return P<CRegistryKey>::adopt(new CRegistryKey(hive, found->id, found->path));
}

P<CRegistryKey> CRegistryKey::createKey(const String& subPath) {
    const auto found = hive->findKey(id, path, utf8Of(subPath), true);
    if (!found)
        return nullptr;
    return P<CRegistryKey>::adopt(new CRegistryKey(hive, found->id, found->path));
}

std::vector<String> CRegistryKey::getSubKeyNames() {
    return hive->listSubKeys(id, path);
}

std::vector<String> CRegistryKey::getValueNames() {
    return hive->listValues(id, path);
}

bool CRegistryKey::hasValue(const String& name) {
    return hive->readValueType(id, path, utf8Of(name)).has_value();
}

std::optional<uint32_t> CRegistryKey::getValueType(const String& name) {
    return hive->readValueType(id, path, utf8Of(name));
}

std::optional<CRegistryValue> CRegistryKey::getValue(const String& name) {
    return hive->readValue(id, path, utf8Of(name));
}

void CRegistryKey::setValue(const String& name, const CRegistryValue& value) {
    hive->writeValue(id, path, utf8Of(name), value);
}

bool CRegistryKey::deleteValue(const String& name) {
    return hive->removeValue(id, path, utf8Of(name));
}

bool CRegistryKey::deleteKeyTree(const String& subPath) {
    return hive->removeTree(id, path, utf8Of(subPath));
}

String CRegistryKey::toString() const {
    return registrytext::stringOf("registry key " + utf8Of(getPath()));
}

}  // namespace zimra::posix
