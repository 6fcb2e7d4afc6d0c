// The header of an archive part.
#include "backupsyncerlib/archive/CArchiveHeader.h"

#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/ChunkFormat.h"

namespace crvarc {

namespace {
// Package headers and trailers are a few bytes; anything large is damage, and would cost memory.
constexpr std::uint32_t kHeaderMaxPackageFrame = 4096;
}  // namespace

void CArchiveHeader::parse(CChunkReader& reader) {
    const std::uint64_t length = reader.getLength();
    dataCompressor = reader.readString();
    indexCompressor = reader.readString();
    const bool withoutId = version == 0 && length != kUnknown && length - reader.getConsumed() == 44;
    archiveId = withoutId ? 0 : reader.readU64();
    partIndex = reader.readU32();
    partCount = reader.readU32();
    chunkPackageSize = reader.readU64();
    chunkPackageHeaderSize = reader.readU32();
    chunkPackageTrailerSize = reader.readU32();
    itemPackageSize = reader.readU64();
    itemPackageHeaderSize = reader.readU32();
    itemPackageTrailerSize = reader.readU32();
    indexStartPart = reader.readU32();
    if (version >= 1)
        properties.read(reader);
    if (length != kUnknown)
        reader.skipToEnd();
    const auto badFrame = [](std::uint32_t h, std::uint32_t t) {
        return h < 1 || h > kHeaderMaxPackageFrame || t < 4 || t > kHeaderMaxPackageFrame;
    };
    if (chunkPackageSize == 0 || itemPackageSize == 0 || static_cast<std::int64_t>(chunkPackageSize) < 0 ||
        static_cast<std::int64_t>(itemPackageSize) < 0 || badFrame(chunkPackageHeaderSize, chunkPackageTrailerSize) ||
        badFrame(itemPackageHeaderSize, itemPackageTrailerSize))
        throw CError(errc::InvalidData, "CArchiveHeader: invalid package layout.");
}

void CArchiveHeader::read(IPartStream* source) {
    CChunkReader reader(source);
    for (;;) {
        if (!reader.openChunk())
            throw CError(errc::UnexpectedEnd, "CArchiveHeader: header chunk not found.");
        if (reader.isId("ARCH"))
            break;
        if (reader.getLength() == kUnknown)
            throw CError(errc::UnexpectedEnd, "CArchiveHeader: header chunk not found.");
        reader.skipToEnd();
    }
    parse(reader);
    if (partCount != 0xFFFFFFFFu && indexStartPart != 0xFFFFFFFFu)
        return;
    if (!source->canSeek() || source->getPartLength() == kUnknown)
        return;
    const std::uint64_t back = source->getPartPosition();
    // A damaged end of the part costs only the trailer's values: the data before it may be whole.
    try {
        readTrailerValues(source, reader);
    } catch (const CError&) {
    }
    source->seek(back);
}

void CArchiveHeader::readTrailerValues(IPartStream* source, CChunkReader& reader) {
    std::uint64_t position = source->getPartLength();
    while (position >= kChunkOverhead) {
        source->seek(position - 16);
        reader.readTrailerOnly();
        if (reader.getLength() > position - kChunkOverhead)
            return;
        const std::uint64_t start = position - reader.getLength() - kChunkOverhead;
        if (reader.isId("ARCT")) {
            source->seek(start);
            if (reader.openChunk() && reader.isId("ARCT")) {
                CArchiveHeader trailer(version);
                trailer.parse(reader);
                *this = trailer;
            }
            return;
        }
        position = start;
    }
}

}  // namespace crvarc
