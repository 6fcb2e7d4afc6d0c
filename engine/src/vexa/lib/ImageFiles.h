// Disc-image files: ISO, CUE/BIN and the engine's own ".crvdisc", written and read.
#pragma once

#include "CJobFeedback.h"
#include "vexa/IReadStream.h"

#include <cstdint>
#include <string>

namespace vexa::lib {

enum class ImageFormat { Iso, CueBin, Vexa };

// ".crvdisc": a 2048-byte header, then the image's blocks. Header fields, little-endian:
//   0  "CRVDISC" and a zero byte          8  version (u32, 1)
//   12 header size (u32, 2048)            16 disc type (i32, -1 unknown)
//   20 reserved (u32, 0)                  24 block count (u64)
//   32 volume label (64 bytes UTF-8, zero-padded)
//   96 CRC-32 (IEEE) of bytes 0..95 (u32); the rest of the header is zero.
inline constexpr std::size_t kVexaHeaderSize = 2048;

// Writes the stream's blocks as `path` (the ".cue" of a CUE/BIN pair; its ".bin" goes beside it)
// through temporary files renamed into place, so a failed or aborted save leaves any file of that
// name as it was. Reports progress kind 25, asks abort kind 1, and reports a failure as its
// message (-56 aborted, -19 with "FILENAME" and "LASTERROR"). Answers success.
bool saveImageFile(IReadStream* image, const std::string& path, ImageFormat format, std::int32_t discType,
                   const std::string& label, CJobFeedback& job);

struct OpenedImage {
    IReadStream* stream = nullptr;  // one reference for the caller
    std::int32_t discType = -1;
    std::string failure;           // why it could not be opened
};
// Reads an image file of any of the formats, told by its content and name.
OpenedImage openImageFile(const std::string& path);

std::uint32_t crc32(const void* data, std::size_t size);

}  // namespace vexa::lib
