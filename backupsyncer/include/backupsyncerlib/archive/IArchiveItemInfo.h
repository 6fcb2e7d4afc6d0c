// What an archive item tells about itself: kind, path inside the archive, size, times, properties.
#pragma once

#include "backupsyncerlib/archive/CPropertyList.h"

#include <cstdint>

namespace crvarc {

inline constexpr std::uint32_t kItemFile = 1;
inline constexpr std::uint32_t kItemFolder = 2;
inline constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;

class IArchiveItemInfo {
public:
    virtual ~IArchiveItemInfo() = default;
    virtual std::uint32_t getKind() const = 0;
    // UTF-8, zero-terminated.
    virtual const char* getPath() const = 0;
    virtual std::uint64_t getSize() const = 0;
    // Nanoseconds since 1900-01-01 UTC.
    virtual std::uint64_t getCreationTime() const = 0;
    virtual std::uint64_t getLastWriteTime() const = 0;
    virtual std::uint64_t getLastAccessTime() const = 0;
    virtual const CPropertyList& getProperties() const = 0;
};

}  // namespace crvarc
