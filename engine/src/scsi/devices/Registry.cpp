// The process-wide registry the host hands the layer.
#include "scsi/devices/Registry.h"

#include <atomic>

namespace scsi {

namespace registry_cpp {
std::atomic<IRegistry*> g_registry{nullptr};
}

IRegistry* GetRegistry() { return registry_cpp::g_registry.load(); }
void SetRegistry(IRegistry* registry) { registry_cpp::g_registry.store(registry); }

std::string DriverKeyOf(const std::string& vendorProduct) { return "SOFTWARE\\Corvane\\DRIVER1\\" + vendorProduct; }

}  // namespace scsi
