// The settings the drivers read from the registry, as the host's registry store offers them.
#pragma once

#include <optional>
#include <string>

namespace scsi {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The host (the program) hands the layer its registry store; without one every key reads as missing.
class IRegistry {
public:
    virtual ~IRegistry() = default;
    virtual bool HasKey(RegistryRoot root, const std::string& key) = 0;
    // A text value; none when the key or value is missing or is not a text.
    virtual std::optional<std::string> ReadText(RegistryRoot root, const std::string& key,
                                                const std::string& name) = 0;
};

IRegistry* GetRegistry();
void SetRegistry(IRegistry* registry);

// "SOFTWARE\Corvane\DRIVER1\" followed by the drive's vendor-and-product text.
std::string DriverKeyOf(const std::string& vendorProduct);

}  // namespace scsi
