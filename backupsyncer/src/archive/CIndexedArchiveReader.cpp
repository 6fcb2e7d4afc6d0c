// Collects an archive's global index from its last parts.
#include "backupsyncerlib/archive/CIndexedArchiveReader.h"

#include "backupsyncerlib/archive/ArchiveFormat.h"
#include "backupsyncerlib/archive/CError.h"

namespace crvarc {

CIndexedArchiveReader::CIndexedArchiveReader(int version, IMultiPartStream* source)
    : CArchiveReader(version, source, false, false) {}

bool CIndexedArchiveReader::loadIndexPart() {
    if (!moreIndexNeeded_)
        return false;
    readPartHeader(true);
    if (idKnown_ && header_.archiveId != archiveId_)
        throw CError(errc::WrongArchive, "CIndexedArchiveReader: wrong archive (id does not match).");
    indexDecompressor_ = makeDecompressor(header_.indexCompressor, "CIndexedArchiveReader");
    if (header_.partCount != kUnknown32)
        partCount_ = static_cast<int>(header_.partCount);
    const int wanted = wantedPart_ >= 0 ? wantedPart_ : (partCount_ >= 0 ? partCount_ - 1 : -1);
    neededPart_ = wanted;
    if (partCount_ < 0 || static_cast<int>(header_.partIndex) != wanted)
        return true;
    archiveId_ = header_.archiveId;
    idKnown_ = true;
    chunks_.attach(source_);
    if (chunks_.findChunkBackwards("ARGI") != 1)
        return true;
    const std::uint64_t length = chunks_.getLength();
    if (!chunks_.openChunk() || !chunks_.isId("ARGI"))
        throw CError(errc::InvalidData, "CIndexedArchiveReader: index chunk expected.");
    if (length != kUnknown && length < 16)
        throw CError(errc::InvalidData, "CIndexedArchiveReader: index chunk too short.");
    chunks_.readU32();  // the piece's index and count are repeated in its suffix
    chunks_.readU32();
    content_ = std::make_unique<CChunkReaderStream>(&chunks_);
    std::vector<IndexedItem> piece;
    {
        CArchiveItemCursor cursor(
            version_, content_.get(), length == kUnknown ? kUnknown : length - 16,
            PackageLayout{header_.chunkPackageSize, header_.chunkPackageHeaderSize, header_.chunkPackageTrailerSize},
            PackageLayout{header_.itemPackageSize, header_.itemPackageHeaderSize, header_.itemPackageTrailerSize}, false,
            indexDecompressor_.get());
        while (cursor.nextItem())
            piece.push_back({CArchiveItemInfo(cursor), cursor.getFirstPart(), cursor.getStreamOffset(),
                             cursor.getInStreamOffset()});
    }
    const std::uint32_t pieceIndex = chunks_.readU32();
    chunks_.readU32();
    chunks_.closeChunk();
    content_.reset();
    for (auto& item : piece)
        items_.push_back(std::move(item));
    if (pieceIndex == 0) {
        moreIndexNeeded_ = false;
        neededPart_ = -1;
        return false;
    }
    if (wanted == 0)
        throw CError(errc::InvalidData, "CIndexedArchiveReader: index continues before the first part.");
    wantedPart_ = wanted - 1;
    neededPart_ = wantedPart_;
    return true;
}

}  // namespace crvarc
