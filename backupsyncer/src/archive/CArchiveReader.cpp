// Reads an archive part by part, item by item.
#include "backupsyncerlib/archive/CArchiveReader.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CXorDecompressor.h"
#include "backupsyncerlib/archive/CZLibDecompressor.h"

namespace crvarc {

CArchiveReader::CArchiveReader(int version, IMultiPartStream* source, bool beginSource, bool openNow, int firstPart)
    : version_(version), source_(source), header_(version), chunks_(source), expectedPart_(firstPart - 1) {
    if (openNow)
        openPart(beginSource);
}

CArchiveReader::~CArchiveReader() = default;

std::unique_ptr<IDecompressor> CArchiveReader::makeDecompressor(const std::string& name, const char* who) {
    if (name == "zlib")
        return std::make_unique<CZLibDecompressor>();
    if (name == "xor")
        return std::make_unique<CXorDecompressor>();
    throw CError(errc::NotSupported, std::string(who) + ": compression algorithm not supported.");
}

void CArchiveReader::readPartHeader(bool beginSource) {
    cursor_.reset();
    content_.reset();
    itemData_ = nullptr;
    if (beginSource) {
        // A decrypting source begins its next part only after the current one was read to its end.
        if (source_->getPartIndex() >= 0)
            while (!source_->isEndOfPart() && source_->skip(1u << 30) > 0) {
            }
        source_->beginPart(kUnknown);
    }
    header_ = CArchiveHeader(version_);
    header_.read(source_);
}

void CArchiveReader::openPartAt(bool beginSource, int partIndex) {
    expectedPart_ = partIndex - 1;
    openPart(beginSource);
}

void CArchiveReader::openPart(bool beginSource) {
    dataDecompressor_.reset();
    readPartHeader(beginSource);
    if (idKnown_ && header_.archiveId != archiveId_)
        throw CError(errc::WrongArchive, "ArchiveReader: wrong archive (id does not match).");
    if (static_cast<std::int64_t>(header_.partIndex) != static_cast<std::int64_t>(expectedPart_) + 1)
        throw CError(errc::WrongPart, "CArchiveReader: wrong archive part.", header_.partIndex);
    archiveId_ = header_.archiveId;
    idKnown_ = true;
    expectedPart_ = static_cast<int>(header_.partIndex);
    dataDecompressor_ = makeDecompressor(header_.dataCompressor, "CArchiveReader");
    noData_ = true;
    end_ = true;
    chunks_.attach(source_);
    while (chunks_.openChunk()) {
        if (chunks_.isId("ARCD")) {
            content_ = std::make_unique<CChunkReaderStream>(&chunks_);
            cursor_ = std::make_unique<CArchiveItemCursor>(
                version_, content_.get(), kUnknown,
                PackageLayout{header_.chunkPackageSize, header_.chunkPackageHeaderSize, header_.chunkPackageTrailerSize},
                PackageLayout{header_.itemPackageSize, header_.itemPackageHeaderSize, header_.itemPackageTrailerSize},
                true, dataDecompressor_.get());
            noData_ = false;
            end_ = false;
            return;
        }
        if (chunks_.getLength() == kUnknown)
            break;
        chunks_.skipToEnd();
    }
}

bool CArchiveReader::nextItem() {
    itemData_ = nullptr;
    pieceCounter_ = -1;
    if (noData_ || end_)
        return false;
    if (!cursor_->nextItem()) {
        end_ = true;
        return false;
    }
    if (cursor_->openData())
        itemData_ = cursor_->getDataStream();
    return true;
}

void CArchiveReader::seekToItem(std::uint64_t streamOffset, std::uint64_t inStreamOffset) {
    if (noData_)
        throw CError(errc::InvalidArgument, "CArchiveReader: cannot seek to item. No item at specified position.");
    end_ = false;
    cursor_->seekTo(streamOffset, inStreamOffset);
    if (!nextItem()) {
        end_ = true;
        throw CError(errc::InvalidArgument, "CArchiveReader: cannot seek to item. No item at specified position.");
    }
}

void CArchiveReader::beginPart(std::uint64_t maxLength) {
    if (!itemData_)
        throw CError(errc::CallOutOfOrder, "CArchiveReader: no item open.");
    if (pieceCounter_ < 0) {
        if (cursor_->getDataOffset() != 0)
            throw CError(errc::InvalidData, "CArchiveReader: first item part does not begin at offset 0.");
        pieceCounter_ = 0;
    } else {
        if (!itemData_->isEndOfPart())
            throw CError(errc::CallOutOfOrder, "CArchiveReader: end of part not reached yet.");
        if (!itemData_->continues())
            throw CError(errc::CallOutOfOrder, "CArchiveReader: no more parts left.");
        const std::string path = cursor_->path();
        const std::uint64_t offset = cursor_->getDataOffset() + itemData_->getPartPosition();
        const int pieces = pieceCounter_;
        openPart(true);
        if (noData_ || !cursor_->nextItem() || cursor_->path() != path || !cursor_->openData())
            throw CError(errc::InvalidData, "CArchiveReader: item data not continued in new part.");
        if (cursor_->getDataOffset() != offset)
            throw CError(errc::InvalidData, "CArchiveReader: item data does not continue where previous part left off.");
        itemData_ = cursor_->getDataStream();
        pieceCounter_ = pieces + 1;
    }
    maxLength_ = maxLength;
    const std::uint64_t length = itemData_->getPartLength();
    if (maxLength != kUnknown && length != kUnknown && length > maxLength)
        throw CError(errc::InvalidArgument, "CArchiveReader: max part length is too small.");
}

std::size_t CArchiveReader::read(void* buffer, std::size_t count) { return itemData_ ? itemData_->read(buffer, count) : 0; }

std::uint64_t CArchiveReader::skip(std::uint64_t count) { return itemData_ ? itemData_->skip(count) : 0; }

bool CArchiveReader::isEndOfPart() { return !itemData_ || itemData_->isEndOfPart(); }

std::uint64_t CArchiveReader::getPartLength() { return itemData_ ? itemData_->getPartLength() : kUnknown; }

std::uint64_t CArchiveReader::getPartPosition() { return itemData_ ? itemData_->getPartPosition() : 0; }

bool CArchiveReader::canSeek() { return itemData_ && itemData_->canSeek(); }

void CArchiveReader::seek(std::uint64_t position) {
    if (!itemData_)
        throw CError(errc::CallOutOfOrder, "CArchiveReader: no item open.");
    itemData_->seek(position);
}

bool CArchiveReader::isEndOfStream() { return !itemData_ || (itemData_->isEndOfPart() && !itemData_->continues()); }

std::uint64_t CArchiveReader::estimateLength(std::uint64_t maxLength, int* partCount) {
    if (partCount)
        *partCount = -1;
    if (maxLength != kUnknown)
        throw CError(errc::InvalidArgument, "CArchiveReader: max part length must be infinite.");
    return cursor_ ? cursor_->getSize() : kUnknown;
}

std::uint64_t CArchiveReader::getTotalPosition() {
    return cursor_ ? cursor_->getDataOffset() + getPartPosition() : 0;
}

}  // namespace crvarc
