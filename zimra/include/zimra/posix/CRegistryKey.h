// An open key of a registry hive: the handle through which its sub keys and values are read and written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/posix/CRegistry.h"
#include "zimra/posix/CRegistryValue.h"

namespace zimra::posix {

// Key paths are relative to this key, with "\" between the names; empty names are passed over, so ""
// is the key itself. Names of keys and values match without regard to case and keep the spelling
// they were first given. The empty value name is the key's default value.
//
// A key holds its hive alive. Nothing is cached: every call reads or writes the database, so two
// handles of one key, in one process or in two, see each other's changes at once. Once the key is
// deleted, every call fails with kRegErrorKeyDeleted. Errors: CRegistryError.
class CRegistryKey : public CObject {
public:
    CRegistryKey(const P<CRegistry>& hive, int64_t id, std::string path);

    const P<CRegistry>& getHive() const { return hive; }
    // The hive's name, then the stored names from the hive's root: "HKEY_CURRENT_USER\Software\X".
    String getPath() const;

    // Null when a key along the path is missing.
    P<CRegistryKey> openKey(const String& path);
    // Makes the missing keys along the path in one transaction.
    P<CRegistryKey> createKey(const String& path);

    // Sub keys by name, ignoring case; values in the order they were first set.
    std::vector<String> getSubKeyNames();
    std::vector<String> getValueNames();

    bool hasValue(const String& name);
    // The type without reading the data; none when the value is missing.
    std::optional<uint32_t> getValueType(const String& name);
    std::optional<CRegistryValue> getValue(const String& name);
    // Replaces value and type; kRegErrorInvalidParameter for a value of type kRegNone.
    void setValue(const String& name, const CRegistryValue& value);
    // False when there was no such value.
    bool deleteValue(const String& name);
    // Deletes the sub key at path with everything below it; false when it is missing. The path must
    // name a sub key: an empty one is kRegErrorInvalidParameter.
    bool deleteKeyTree(const String& path);

    String toString() const override;

private:
    P<CRegistry> hive;
    int64_t id;
    std::string path;
};

}  // namespace zimra::posix
