// The item properties this platform writes and reads: POSIX attributes, Windows attributes made
// elsewhere, and the mark of an item whose file changed while it was archived.
#pragma once

#include "backupsyncerlib/archive/CPropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crvarc {

// POSIX attributes: u32 mode (with the file-type bits), u32 uid, u32 gid, i64 last access and
// i64 last modification in nanoseconds since 1970-01-01 UTC, string target of a symbolic link
// (length 0 for anything else).
inline constexpr char kPosixPropertyKey[] = "StndPosx";
// Windows attributes: u32 attributes, u32 descriptor text length or 0xFFFFFFFF, SDDL text.
inline constexpr char kWindowsPropertyKey[] = "StndWind";
// The file changed while it was archived: u64 size announced in the item's record, u64 length the
// file had when its data were read to the end. Written into the archive's global index.
inline constexpr char kChangedPropertyKey[] = "DataChgd";

inline constexpr std::uint32_t kWinAttrReadOnly = 0x1;
inline constexpr std::uint32_t kWinAttrDirectory = 0x10;

struct PosixAttributes {
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::int64_t accessNs = 0;
    std::int64_t modifyNs = 0;
    std::string linkTarget;
};

struct WindowsAttributes {
    std::uint32_t attributes = 0;
    std::optional<std::string> securityDescriptor;
};

struct ChangedDuringBackup {
    std::uint64_t announcedSize = 0;
    std::uint64_t lengthAtEnd = 0;
};

std::vector<std::uint8_t> encodePosixAttributes(const PosixAttributes& attributes);
// Null when the property is absent or malformed.
std::optional<PosixAttributes> decodePosixAttributes(const CPropertyList& properties);
std::optional<WindowsAttributes> decodeWindowsAttributes(const CPropertyList& properties);
std::vector<std::uint8_t> encodeChangedDuringBackup(const ChangedDuringBackup& changed);
std::optional<ChangedDuringBackup> decodeChangedDuringBackup(const CPropertyList& properties);

}  // namespace crvarc
