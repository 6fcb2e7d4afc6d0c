// The header of an archive part ("ARCH"), completed from the part's trailer ("ARCT") where it can be.
#pragma once

#include "backupsyncerlib/archive/CPropertyList.h"
#include "backupsyncerlib/archive/IPartStream.h"

#include <cstdint>
#include <string>

namespace crvarc {

class CChunkReader;

class CArchiveHeader {
public:
    explicit CArchiveHeader(int version = 1) : version(version) {}

    // Leaves the source after the "ARCH" chunk.
    void read(IPartStream* source);

    int version;
    std::uint64_t archiveId = 0;
    std::uint32_t partIndex = 0;
    std::uint32_t partCount = 0xFFFFFFFFu;
    std::string dataCompressor;
    std::string indexCompressor;
    std::uint64_t chunkPackageSize = 0;
    std::uint32_t chunkPackageHeaderSize = 0;
    std::uint32_t chunkPackageTrailerSize = 0;
    std::uint64_t itemPackageSize = 0;
    std::uint32_t itemPackageHeaderSize = 0;
    std::uint32_t itemPackageTrailerSize = 0;
    std::uint32_t indexStartPart = 0xFFFFFFFFu;
    CPropertyList properties;

private:
    void parse(CChunkReader& reader);
    void readTrailerValues(IPartStream* source, CChunkReader& reader);
};

}  // namespace crvarc
