// Field positions of the two kinds of UDF file entry.
#pragma once

#include <cstdint>

namespace fs::udf {

// Fields shared by both kinds: the ICB tag at 16, then uid, gid, permissions, link count, length.
namespace icb {
inline constexpr int StrategyType = 20;
inline constexpr int MaxEntries = 24;
inline constexpr int FileType = 27;
inline constexpr int Flags = 34;
inline constexpr int Uid = 36;
inline constexpr int Gid = 40;
inline constexpr int Permissions = 44;
inline constexpr int LinkCount = 48;
inline constexpr int InformationLength = 56;
}  // namespace icb

// File types of the ICB tag.
namespace filetype {
inline constexpr std::uint8_t Directory = 4;
inline constexpr std::uint8_t File = 5;
inline constexpr std::uint8_t MetadataFile = 250;
inline constexpr std::uint8_t MetadataMirrorFile = 251;
inline constexpr std::uint8_t MetadataBitmapFile = 252;
}  // namespace filetype

// File Entry (tag 261).
struct FileEntry {
    static constexpr std::uint16_t kTag = 261;
    static constexpr int kFixed = 176;
    static constexpr int kObjectSize = -1;
    static constexpr int kLogicalBlocks = 64;
    static constexpr int kAccessTime = 72;
    static constexpr int kModificationTime = 84;
    static constexpr int kCreationTime = -1;
    static constexpr int kAttributeTime = 96;
    static constexpr int kCheckpoint = 108;
    static constexpr int kImplementationId = 128;
    static constexpr int kUniqueId = 160;
    static constexpr int kLengthEA = 168;
    static constexpr int kLengthAD = 172;
};

// Extended File Entry (tag 266).
struct ExtendedFileEntry {
    static constexpr std::uint16_t kTag = 266;
    static constexpr int kFixed = 216;
    static constexpr int kObjectSize = 64;
    static constexpr int kLogicalBlocks = 72;
    static constexpr int kAccessTime = 80;
    static constexpr int kModificationTime = 92;
    static constexpr int kCreationTime = 104;
    static constexpr int kAttributeTime = 116;
    static constexpr int kCheckpoint = 128;
    static constexpr int kImplementationId = 168;
    static constexpr int kUniqueId = 200;
    static constexpr int kLengthEA = 208;
    static constexpr int kLengthAD = 212;
};

}  // namespace fs::udf
