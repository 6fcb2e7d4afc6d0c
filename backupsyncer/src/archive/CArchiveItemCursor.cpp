// Walks the item records of an archive's data or index chunk.
#include "backupsyncerlib/archive/CArchiveItemCursor.h"

#include "backupsyncerlib/archive/ArchiveFormat.h"
#include "backupsyncerlib/archive/CError.h"

#include <cstring>

namespace crvarc {

CArchiveItemCursor::CArchiveItemCursor(int version, IPartStream* content, std::uint64_t lengthLimit,
                                       PackageLayout chunkPackages, PackageLayout itemPackages, bool dataMode,
                                       IDecompressor* decompressor)
    : content_(content), contentStart_(content->getPartPosition()), lengthLimit_(lengthLimit), dataMode_(dataMode),
      chunkPackages_(content, chunkPackages.payloadSize, chunkPackages.headerSize, chunkPackages.trailerSize,
                     dataMode ? kUnknown : lengthLimit, version == 0),
      uncompressed_(&chunkPackages_, kUnknown, decompressor), records_(&uncompressed_), recordStream_(&records_),
      itemPackages_(&recordStream_, itemPackages.payloadSize, itemPackages.headerSize, itemPackages.trailerSize,
                    kUnknown, false),
      state_(dataMode ? ExpectStartCode : ExpectRecord) {}

void CArchiveItemCursor::closeRecord() {
    if (records_.isId("ARId")) {
        // An item record's data end only where their last package says: pass over them.
        if (!dataOpen_)
            itemPackages_.restart(records_.getLength());
        if (!itemPackages_.isEndOfPart())
            itemPackages_.skip(~std::uint64_t{0} >> 1);
    }
    dataOpen_ = false;
    if (records_.getLength() == kUnknown)
        records_.closeChunk();
    else
        records_.skipToEnd();
}

bool CArchiveItemCursor::nextRecord() {
    for (;;) {
        switch (state_) {
        case Ended: return false;
        case RecordKept: state_ = RecordOpen; return true;
        case RecordOpen:
            closeRecord();
            state_ = ExpectRecord;
            break;
        case ExpectStartCode: {
            const std::uint64_t used = content_->getPartPosition() - contentStart_;
            if (lengthLimit_ != kUnknown && (used > lengthLimit_ || lengthLimit_ - used < 8))
                throw CError(errc::UnexpectedEnd, "CArchiveItemCursor: unexpected end of data.");
            std::uint8_t code[8];
            if (content_->read(code, 8) != 8)
                throw CError(errc::UnexpectedEnd, "CArchiveItemCursor: unexpected end of data.");
            if (std::memcmp(code, kEndCode, 8) == 0) {
                state_ = Ended;
                return false;
            }
            if (std::memcmp(code, kStartCode, 8) != 0)
                throw CError(errc::InvalidData, "CArchiveItemCursor: invalid start code.");
            const std::uint64_t at = content_->getPartPosition() - contentStart_;
            chunkPackages_.restart(lengthLimit_ == kUnknown ? kUnknown : lengthLimit_ - at);
            uncompressed_.restart(kUnknown);
            records_.attach(&uncompressed_);
            state_ = ExpectRecord;
            if (pendingSkip_ > 0) {
                if (uncompressed_.skip(pendingSkip_) != pendingSkip_)
                    throw CError(errc::UnexpectedEnd, "CArchiveItemCursor: unexpected end of data.");
                pendingSkip_ = 0;
            }
            break;
        }
        case ExpectRecord:
            if (records_.openChunk()) {
                state_ = RecordOpen;
                return true;
            }
            state_ = dataMode_ ? ExpectStartCode : Ended;
            if (!dataMode_)
                return false;
            break;
        }
    }
}

void CArchiveItemCursor::readItemRecord() {
    kind_ = records_.readU32();
    path_ = records_.readString();
    creationTime_ = records_.readU64();
    lastWriteTime_ = records_.readU64();
    lastAccessTime_ = records_.readU64();
    firstPart_ = records_.readU32();
    streamOffset_ = records_.readU64();
    inStreamOffset_ = records_.readU64();
    dataOffset_ = records_.readU64();
    reserved_ = records_.readU64();
    size_ = records_.readU64();
    properties_.read(records_);
}

bool CArchiveItemCursor::nextItem() {
    clear();
    itemValid_ = false;
    while (nextRecord()) {
        if (!records_.isId("ARIT"))
            continue;
        readItemRecord();
        closeRecord();
        state_ = ExpectRecord;
        if (kind_ == kItemFile || kind_ == kItemFolder) {
            itemValid_ = true;
            return true;
        }
        clear();
    }
    return false;
}

bool CArchiveItemCursor::openData() {
    if (!itemValid_)
        return false;
    while (nextRecord()) {
        const char fourth = records_.getId()[3];
        if (!(fourth >= 'a' && fourth <= 'z')) {
            state_ = RecordKept;
            return false;
        }
        if (records_.isId("ARId")) {
            itemPackages_.restart(records_.getLength());
            dataOpen_ = true;
            return true;
        }
    }
    return false;
}

void CArchiveItemCursor::seekTo(std::uint64_t streamOffset, std::uint64_t inStreamOffset) {
    dataOpen_ = false;
    itemValid_ = false;
    content_->seek(contentStart_ + streamOffset);
    pendingSkip_ = inStreamOffset;
    if (dataMode_) {
        state_ = ExpectStartCode;
    } else {
        chunkPackages_.restart(lengthLimit_ == kUnknown ? kUnknown : lengthLimit_ - streamOffset);
        uncompressed_.restart(kUnknown);
        records_.attach(&uncompressed_);
        state_ = ExpectRecord;
        if (pendingSkip_ > 0 && uncompressed_.skip(pendingSkip_) != pendingSkip_)
            throw CError(errc::UnexpectedEnd, "CArchiveItemCursor: unexpected end of data.");
        pendingSkip_ = 0;
    }
}

}  // namespace crvarc
