// The overlap-safe byte copy of the device classes.
#include "scsi/devices/ByteOrder.h"

#include <cstring>

namespace scsi {

std::uint8_t OverlapCopy(void* destination, const void* source, std::size_t length) {
    if (length == 0)
        return 0;
    auto* to = static_cast<std::uint8_t*>(destination);
    const auto* from = static_cast<const std::uint8_t*>(source);
    std::memmove(to, from, length);
    return to[length - 1];
}

}  // namespace scsi
