// Turning a drive's vendor-and-product text into a driver number (1-73, 999 unknown), and back into a name.
#pragma once

#include <cstdint>
#include <string>

namespace scsi {

class ScsiBaseDevice;

inline constexpr std::int16_t kUnknownDriver = 999;

// The registry's "Device" value of the drive's key decides when it names a driver; otherwise the
// last matching entry of the model table; otherwise 999.
std::int16_t SelectDriver(ScsiBaseDevice& device);
// The same without a device: for a vendor-and-product text (24 characters or fewer).
std::int16_t SelectDriverFor(const std::string& vendorProduct, bool log);
// "DEFAULTDRV" for a number without a name (999 included), "" for -1.
std::string DriverName(std::int16_t number);

}  // namespace scsi
