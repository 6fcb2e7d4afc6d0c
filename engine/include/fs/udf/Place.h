// Where a UDF structure lies while a volume is built: a partition region and a block in it.
#pragma once

#include <cstdint>

namespace fs::udf {

struct Place {
    std::int32_t region = -1;  // 0 physical partition, 1 directories, 2 file data, -1 the volume
    std::int64_t block = -1;
};

// Flags of open().
namespace openflag {
inline constexpr std::uint32_t Create = 0x1;
inline constexpr std::uint32_t CreateUnlessPresent = 0x2;
inline constexpr std::uint32_t Embedded = 0x10;
inline constexpr std::uint32_t Reopen = 0x20;
}  // namespace openflag

}  // namespace fs::udf
