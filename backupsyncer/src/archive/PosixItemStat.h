// Reads what a file-system object tells about itself into an archive item's fields.
#pragma once

#include "backupsyncerlib/archive/ItemProperties.h"

#include <cstdint>
#include <string>

namespace crvarc::posixitem {

struct StatResult {
    PosixAttributes attributes;
    std::uint64_t size = 0;
    std::uint64_t creationTime = 0;   // archive times
    std::uint64_t lastWriteTime = 0;
    std::uint64_t lastAccessTime = 0;
};

// False when the object cannot be examined (errno tells why). Never follows a link.
bool statObject(const std::string& path, StatResult& result);

}  // namespace crvarc::posixitem
