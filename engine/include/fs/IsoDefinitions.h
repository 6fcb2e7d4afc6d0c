// Option bits, private interface ids and message codes of the ISO 9660 file-system library.
#pragma once

#include <cstdint>

namespace fs {

// Volume option bits.
namespace option {
inline constexpr std::uint32_t IsoLevel1 = 0x1;
inline constexpr std::uint32_t IsoLevel2 = 0x2;
inline constexpr std::uint32_t IsoRomeo = 0x4;
inline constexpr std::uint32_t Joliet = 0x8;
inline constexpr std::uint32_t JolietRestricted = 0x10;
inline constexpr std::uint32_t CdXa = 0x20;
inline constexpr std::uint32_t GuardedStreamMode3 = 0x40;
inline constexpr std::uint32_t Udf102 = 0x80;
inline constexpr std::uint32_t Udf150 = 0x100;
inline constexpr std::uint32_t Udf200 = 0x200;
inline constexpr std::uint32_t Udf201 = 0x400;
inline constexpr std::uint32_t Udf250 = 0x800;
inline constexpr std::uint32_t Udf260 = 0x1000;
inline constexpr std::uint32_t UdfMask = 0x1F80;
inline constexpr std::uint32_t IsoTreeMask = 0x7;
inline constexpr std::uint32_t DvdVideoLayout = 0x4000;
inline constexpr std::uint32_t PatchBootTableUnchecked = 0x8000;
}  // namespace option

// Private interface ids: answered with the implementation object itself.
namespace privateid {
inline constexpr std::int32_t File = -1;
inline constexpr std::int32_t Node = -2;
inline constexpr std::int32_t Directory = -3;
inline constexpr std::int32_t Volume = -4;
inline constexpr std::int32_t XAFile = -6;
}  // namespace privateid

// CD-XA read-stream flags.
namespace xaflag {
inline constexpr std::int32_t Form2 = 0x0002;
inline constexpr std::int32_t EndOfRecord = 0x0004;
inline constexpr std::int32_t NoEndOfFile = 0x0008;
inline constexpr std::int32_t Video = 0x0010;
inline constexpr std::int32_t Audio = 0x0020;
inline constexpr std::int32_t Trigger = 0x0040;
inline constexpr std::int32_t RealTime = 0x0080;
inline constexpr std::int32_t Data = 0x0100;
}  // namespace xaflag

// Codes reported to the volume context (and, when 0 or below, stored as the last engine error).
namespace msgcode {
inline constexpr std::int32_t BootTablePatched = 79;          // "%_MKISOFS%", "MKISOFS": 1 patched, 0 unchanged
inline constexpr std::int32_t DvdVideoLayoutFailed = -106;
inline constexpr std::int32_t PlacementRefused = -107;        // "BLOCK"
inline constexpr std::int32_t BootImageTooSmall = -113;
inline constexpr std::int32_t BootTableInconsistent = -114;
inline constexpr std::int32_t BootTableUnfilled = -115;
// Reading existing volumes: every one carries "REASON" (and where it helps "BLOCK", "NAME").
inline constexpr std::int32_t NotAnIsoVolume = -120;
inline constexpr std::int32_t BadPathTable = -121;
inline constexpr std::int32_t UnreadableDirectory = -122;
inline constexpr std::int32_t ExtentOutsideImage = -123;
inline constexpr std::int32_t DirectoryLoop = -124;
inline constexpr std::int32_t BadDirectoryRecord = -125;
// Building: a UDF file system was asked for but not available (no longer reported: UDF is built).
inline constexpr std::int32_t UdfNotAvailable = -126;
// Building: the UDF side of the image could not be made ("REASON").
inline constexpr std::int32_t UdfBuildFailed = -127;
}  // namespace msgcode

inline constexpr std::int32_t kBlockSize = 2048;

// A size rounded up to whole blocks.
inline constexpr std::uint64_t roundUpToBlock(std::uint64_t bytes) { return (bytes + kBlockSize - 1) / kBlockSize * kBlockSize; }
inline constexpr std::int32_t kXASectorSize = 2336;
// The largest extent one directory record can describe: a whole number of blocks below 4 GiB.
inline constexpr std::uint64_t kMaxExtentBytes = 0xFFFFF800ULL;

}  // namespace fs
