// Binary encoding rules of the archive format: little-endian integers, strings, CRC-32, chunk frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace crvarc {

inline constexpr std::size_t kChunkHeaderSize = 16;
inline constexpr std::size_t kChunkTrailerSize = 20;
inline constexpr std::size_t kChunkOverhead = kChunkHeaderSize + kChunkTrailerSize;

std::size_t writeU32(std::uint8_t* dst, std::uint32_t value);
std::size_t writeU64(std::uint8_t* dst, std::uint64_t value);
std::size_t writeString(std::uint8_t* dst, std::string_view text);
inline std::size_t stringSize(std::string_view text) { return 4 + text.size(); }

std::uint32_t readU32(const std::uint8_t* src);
std::uint64_t readU64(const std::uint8_t* src);

// CRC-32 (IEEE 802.3) as zlib computes it, continued from `crc` (0 to start).
std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t length);

std::size_t writeChunkHeader(std::uint8_t* dst, const char* id, std::uint64_t length);
std::size_t writeChunkTrailer(std::uint8_t* dst, const char* id, std::uint64_t length, std::uint32_t contentCrc);

}  // namespace crvarc
