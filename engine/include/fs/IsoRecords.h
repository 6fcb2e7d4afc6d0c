// ISO 9660 record and date routines: size estimates, directory records, identifiers, dates, CD-XA fields.
#pragma once

#include "vexa/EngineTime.h"
#include "vexa/INameConverter.h"
#include "vexa/IReadStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fs {

class CISONode;
class CISOVolume;

namespace iso {

// ---- byte order ----
inline void put16LE(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put16BE(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
inline void put32LE(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void put32BE(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}
// Little-endian copy followed by a big-endian copy.
inline void put16Both(unsigned char* p, std::uint16_t v) {
    put16LE(p, v);
    put16BE(p + 2, v);
}
inline void put32Both(unsigned char* p, std::uint32_t v) {
    put32LE(p, v);
    put32BE(p + 4, v);
}
inline std::uint16_t get16LE(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint16_t get16BE(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
inline std::uint32_t get32LE(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint32_t get32BE(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// ---- directory record fields ----
namespace rec {
inline constexpr int Length = 0;
inline constexpr int Extent = 2;
inline constexpr int DataLength = 10;
inline constexpr int Date = 18;
inline constexpr int Flags = 25;
inline constexpr int InterleaveGap = 27;
inline constexpr int IdentifierLength = 32;
inline constexpr int Identifier = 33;
inline constexpr unsigned char FlagDirectory = 0x02;
inline constexpr unsigned char FlagMultiExtent = 0x80;
}  // namespace rec

using Record = std::vector<unsigned char>;

// ---- size estimates ----
std::uint64_t entrySpaceEstimate(std::int64_t nameLength, std::uint32_t options);
std::uint64_t directorySpaceEstimate(std::int64_t nameLength, std::uint32_t options);
std::int32_t pathTableRecordLength(std::int32_t identifierLength);

// 33 + identifier + pad + system use (+ pad), for one record of `node`.
std::int32_t recordLength(CISONode* node, vexa::INameConverter* converter, std::int32_t systemUseLength);
// The same from the converted identifier length.
inline std::int32_t recordLengthFor(std::int32_t identifierLength, std::int32_t systemUseLength) {
    return 33 + identifierLength + (identifierLength % 2 == 0 ? 1 : 0) + systemUseLength + (systemUseLength % 2);
}
// How many records (extents) a file of `size` bytes needs.
std::uint32_t extentCount(std::uint64_t size);

// ---- identifiers ----
std::int32_t basePart(const char* id, std::int32_t length, std::string* out = nullptr);
std::int32_t extensionPart(const char* id, std::int32_t length, std::string* out = nullptr);
std::int32_t versionPart(const char* id, std::int32_t length, std::string* out = nullptr);
bool isDCharacter(unsigned char c);
// Each ASCII byte becomes the big-endian UTF-16 unit of the same value; answers the count.
std::int32_t widenText(const char* text, std::int32_t count, unsigned char* output);
bool isParentRecord(const unsigned char* record);
bool isSelfRecord(const unsigned char* record);

// ---- records ----
// Writes the fixed fields and the identifier; extent, length and flags are the caller's.
unsigned char* buildRecord(unsigned char* out, CISONode* node, vexa::INameConverter* converter, std::int32_t timeKind,
                           std::int32_t systemUseLength);
unsigned char* buildDotRecord(unsigned char* out, CISONode* node, unsigned char identifier, std::int32_t timeKind,
                              std::int32_t systemUseLength);
void writeXASystemUse(unsigned char* record, CISONode* node);

// ---- reading ----
// Why reading a directory failed: a message code and a text for people.
struct ReadFailure {
    std::int32_t code = 0;
    std::string reason;
    explicit operator bool() const { return code != 0; }
};

// A sub-stream over the data of a record's extent, or null (interleaved or outside the stream).
vexa::IReadStream* fileDataStream(CISOVolume* volume, vexa::IReadStream* stream, std::int64_t startSector,
                                  const unsigned char* record, bool roundUp);
// Reads every record of the directory `record` describes. Fails, saying why, when the record is not
// a directory, its data lie outside the stream, cannot be read completely, or a record is malformed.
ReadFailure readDirectory(CISOVolume* volume, vexa::IReadStream* stream, std::int64_t startSector,
                          const unsigned char* record, std::vector<Record>& records);

// ---- dates ----
vexa::EngineTime recordDateToTime(const unsigned char* date);
void timeToRecordDate(const vexa::EngineTime& time, unsigned char* date);
void timeToDescriptorDate(const vexa::EngineTime& time, unsigned char* date);

}  // namespace iso
}  // namespace fs
