// UDF on-disc structures: tags and their checks, timestamps, entity identifiers, OSTA compressed
// unicode and d-strings, allocation descriptors, and the partition readers of the reading side.
#pragma once

#include "fs/IBlockSource.h"
#include "vexa/EngineTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fs::udf {

// Descriptor tag identifiers.
namespace tagid {
inline constexpr std::uint16_t PrimaryVolume = 1;
inline constexpr std::uint16_t AnchorPointer = 2;
inline constexpr std::uint16_t VolumePointer = 3;
inline constexpr std::uint16_t ImplementationUse = 4;
inline constexpr std::uint16_t Partition = 5;
inline constexpr std::uint16_t LogicalVolume = 6;
inline constexpr std::uint16_t UnallocatedSpace = 7;
inline constexpr std::uint16_t Terminating = 8;
inline constexpr std::uint16_t Integrity = 9;
inline constexpr std::uint16_t FileSet = 256;
inline constexpr std::uint16_t FileIdentifier = 257;
inline constexpr std::uint16_t AllocationExtent = 258;
inline constexpr std::uint16_t FileEntry = 261;
inline constexpr std::uint16_t SpaceBitmap = 264;
inline constexpr std::uint16_t ExtendedFileEntry = 266;
}  // namespace tagid

// Allocation descriptor kinds (ICB flags, low three bits) and their sizes.
namespace adtype {
inline constexpr int Short = 0;
inline constexpr int Long = 1;
inline constexpr int Extended = 2;
inline constexpr int Embedded = 3;
}  // namespace adtype
inline constexpr int adSize(int type) { return type == adtype::Short ? 8 : type == adtype::Long ? 16 : 20; }
// Extent type 3 in the length word: the extent holds the next allocation descriptors.
inline constexpr std::uint32_t kContinuation = 0xC0000000u;
inline constexpr std::uint32_t kLengthMask = 0x3FFFFFFFu;

using Timestamp = std::array<unsigned char, 12>;

// ---- little-endian fields ----
inline void put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void put64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t get64(const unsigned char* p) {
    return static_cast<std::uint64_t>(get32(p)) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

// ---- tags ----
// CRC-ITU-T: polynomial 0x1021, initial value 0, most significant bit first, no final inversion.
std::uint16_t descriptorCrc(const void* bytes, std::size_t length);
// Checksum, room for the CRC length, and the CRC; the tag location and version are not looked at.
bool checkTag(const void* descriptor, std::size_t available);
// Identifier, version, serial number and CRC length; the rest of the tag is written by finishTag.
void writeTagHeader(unsigned char* descriptor, std::uint16_t id, std::uint16_t version, std::uint16_t serial,
                    std::uint16_t crcLength);
// Location, then the CRC over the CRC-length bytes after the tag, then the checksum that covers it.
void finishTag(unsigned char* descriptor, std::uint32_t location);

// ---- timestamps ----
// The fields of local standard time with the standard offset in minutes; without a known zone the
// offset reads -2047.
Timestamp makeTimestamp(const vexa::SystemTime& standardTime, bool zoneKnown, std::int32_t offsetMinutes);
// Now, from the system clock and time zone.
Timestamp timestampNow();
// A local time of this machine, daylight saving time taken out.
Timestamp timestampOfLocal(const vexa::SystemTime& local);
// An engine time value as the bridge records it: converted to local time first.
Timestamp timestampOf(const vexa::EngineTime& time);
// The instant a timestamp stands for (its offset applied), or nothing for an unreadable one.
bool timestampToUnix(const unsigned char* stamp, std::int64_t& seconds);

// ---- identifiers and strings ----
// 32-byte entity identifier: flags, up to 23 ASCII bytes, 8-byte suffix.
void writeEntityId(unsigned char* field, std::string_view identifier, const unsigned char* suffix);
// 64-byte character set specification CS0 "OSTA Compressed Unicode".
void writeCharset(unsigned char* field);
// Bytes of `text` in OSTA compressed unicode with compression id 8 or 16, the id byte included;
// 0 for an empty text or another id.
std::int32_t encodedLength(std::u16string_view text, int compressionId);
// Writes the compressed identifier (no length byte); answers its length L_FI.
std::int32_t encodeIdentifier(std::u16string_view text, int compressionId, unsigned char* out);
// Decodes a compressed identifier; -1 for an unknown compression id.
std::int32_t decodeIdentifier(const unsigned char* bytes, std::size_t length, std::u16string& out);
// A d-string field of `size` bytes: characters cut to fit, the recorded length in the last byte.
void writeDString(unsigned char* field, std::size_t size, std::u16string_view text, int compressionId);
std::u16string readDString(const unsigned char* field, std::size_t size);

// ---- reading: partition readers ----
// Reads whole blocks of one partition; failures throw types of the fs::CException tree.
class CPartitionReaders {
public:
    // Index -1 is the default reader, 0 .. count - 1 the listed ones; the list does not own them.
    void setDefault(IBlockSource* reader) { m_default = reader; }
    void add(IBlockSource* reader) { m_readers.push_back(reader); }
    void clear() {
        m_default = nullptr;
        m_readers.clear();
    }
    IBlockSource* readerAt(std::int32_t index) const;
    std::size_t count() const { return m_readers.size(); }

private:
    IBlockSource* m_default = nullptr;
    std::vector<IBlockSource*> m_readers;
};
// ceil(length / block size) whole blocks from `first` through reader `index`; null when there is no
// such reader. A reader's exception passes on after the array is freed.
std::unique_ptr<unsigned char[]> readWholeBlocks(const CPartitionReaders& readers, std::int32_t index,
                                                 std::int64_t first, std::int64_t length);

}  // namespace fs::udf
