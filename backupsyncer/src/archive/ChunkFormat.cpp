// Binary encoding rules of the archive format.
#include "backupsyncerlib/archive/ChunkFormat.h"

#include <zlib.h>

#include <cstring>

namespace crvarc {

std::size_t writeU32(std::uint8_t* dst, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        dst[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return 4;
}

std::size_t writeU64(std::uint8_t* dst, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        dst[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return 8;
}

std::size_t writeString(std::uint8_t* dst, std::string_view text) {
    writeU32(dst, static_cast<std::uint32_t>(text.size()));
    if (!text.empty())
        std::memcpy(dst + 4, text.data(), text.size());
    return 4 + text.size();
}

std::uint32_t readU32(const std::uint8_t* src) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | src[i];
    return value;
}

std::uint64_t readU64(const std::uint8_t* src) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | src[i];
    return value;
}

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t length) {
    if (length == 0)
        return crc;
    return static_cast<std::uint32_t>(::crc32_z(crc, static_cast<const Bytef*>(data), length));
}

std::size_t writeChunkHeader(std::uint8_t* dst, const char* id, std::uint64_t length) {
    std::memcpy(dst, id, 4);
    writeU64(dst + 4, length);
    writeU32(dst + 12, crc32Update(0, dst, 12));
    return kChunkHeaderSize;
}

std::size_t writeChunkTrailer(std::uint8_t* dst, const char* id, std::uint64_t length, std::uint32_t contentCrc) {
    writeU32(dst, contentCrc);
    writeU64(dst + 8, length);
    std::memcpy(dst + 16, id, 4);
    writeU32(dst + 4, crc32Update(0, dst + 8, 12));
    return kChunkTrailerSize;
}

}  // namespace crvarc
