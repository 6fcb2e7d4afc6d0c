// What the engine knows about disc types beyond their names: capacities, speeds, primary types.
#pragma once

#include <cstdint>
#include <vector>

namespace vexa::lib {

// Blocks of 2048 bytes a writable type holds. With a hint (0 or more blocks) the largest layer
// count whose capacity does not exceed the hint (at least one layer); without (-1) the largest.
// 0 for a type that cannot be written.
std::int64_t maximumCapacityBlocks(std::int32_t discType, std::int64_t hintBlocks);
// The capacity of a blank medium of the type as the virtual recorder offers it.
std::int64_t mediumCapacityBlocks(std::int32_t discType);
// KB/s of speed 1x of the type's family.
double baseSpeedKBs(std::int32_t discType);
double kbsToXSpeed(double speedKBs, std::int32_t discType);
// The write speeds (KB/s) a medium of the type offers, slowest first.
std::vector<double> writeSpeedsKBs(std::int32_t discType);
// The type whose medium a second id names (DVD-RW (RO) is a DVD-RW ...).
std::int32_t primaryDiscType(std::int32_t discType);
bool isDiscTypeErasable(std::int32_t discType);
bool canDiscTypeBeFinalized(std::int32_t discType);

}  // namespace vexa::lib
