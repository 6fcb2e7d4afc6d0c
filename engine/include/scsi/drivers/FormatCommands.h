// FORMAT UNIT and READ FORMAT CAPACITIES.
#pragma once

#include "scsi/drivers/DriverContext.h"

#include <cstdint>
#include <vector>

namespace scsi {

bool FormatUnitWithCode(DriverContext* context, const std::uint8_t* descriptor8, int formatCode, bool immediate);
// Format code 1.
bool FormatUnit(DriverContext* context, const std::uint8_t* descriptor8, bool immediate);
// The whole reply: header and capacity descriptors.
bool ReadFormatCapacities(DriverContext* context, std::vector<std::uint8_t>* out);

}  // namespace scsi
