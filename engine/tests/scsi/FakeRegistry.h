// A registry for the drive-layer tests: keys and text values in memory.
#pragma once

#include "scsi/devices/Registry.h"

#include <map>
#include <set>
#include <string>

namespace scsitest {

class FakeRegistry final : public scsi::IRegistry {
public:
    FakeRegistry() { scsi::SetRegistry(this); }
    ~FakeRegistry() override { scsi::SetRegistry(nullptr); }
    bool HasKey(scsi::RegistryRoot root, const std::string& key) override {
        return root == scsi::RegistryRoot::LocalMachine && keys.count(key) != 0;
    }
    std::optional<std::string> ReadText(scsi::RegistryRoot root, const std::string& key,
                                        const std::string& name) override {
        if (!HasKey(root, key))
            return std::nullopt;
        auto found = values.find(key + "|" + name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
    void Set(const std::string& key, const std::string& name, const std::string& value) {
        keys.insert(key);
        values[key + "|" + name] = value;
    }
    std::set<std::string> keys;
    std::map<std::string, std::string> values;
};

}  // namespace scsitest
