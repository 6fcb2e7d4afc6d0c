// Chunk ids: four raw bytes, kept as the 32-bit little-endian number they form on disk.
#pragma once

#include <cstdint>

namespace chf {

using ChunkId = std::uint32_t;

// The id of four characters in reading order ("VERS"), so that writing the number
// little-endian puts the characters on disk in that order.
constexpr ChunkId makeId(const char (&name)[5]) {
    return static_cast<ChunkId>(static_cast<unsigned char>(name[0])) |
           static_cast<ChunkId>(static_cast<unsigned char>(name[1])) << 8 |
           static_cast<ChunkId>(static_cast<unsigned char>(name[2])) << 16 |
           static_cast<ChunkId>(static_cast<unsigned char>(name[3])) << 24;
}

}  // namespace chf
