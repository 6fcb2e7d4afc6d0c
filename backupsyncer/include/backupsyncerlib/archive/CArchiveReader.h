// Reads an archive part by part: item by item, with each item's data across all parts it spans.
#pragma once

#include "backupsyncerlib/archive/CArchiveHeader.h"
#include "backupsyncerlib/archive/CArchiveItemCursor.h"
#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CChunkReaderStream.h"
#include "backupsyncerlib/archive/IDecompressor.h"
#include "backupsyncerlib/archive/IMultiPartStream.h"

#include <memory>
#include <string>

namespace crvarc {

class CArchiveReader : public IMultiPartStream {
public:
    CArchiveReader(int version, IMultiPartStream* source, bool beginSource, bool openNow, int firstPart = 0);
    ~CArchiveReader() override;

    // Opens the source's next part (beginning it when asked), which must be part expectedPart + 1.
    void openPart(bool beginSource);
    // Opens the source's next part, which must be the part with this index.
    void openPartAt(bool beginSource, int partIndex);

    bool nextItem();
    void seekToItem(std::uint64_t streamOffset, std::uint64_t inStreamOffset);
    CArchiveItemCursor* getCursor() { return cursor_.get(); }
    std::uint64_t getItemStreamOffset() const { return cursor_ ? cursor_->getStreamOffset() : 0; }
    std::uint64_t getItemInStreamOffset() const { return cursor_ ? cursor_->getInStreamOffset() : 0; }
    bool isItemValid() const { return cursor_ && cursor_->isItemValid(); }
    bool hasItemData() const { return itemData_ != nullptr; }
    const CArchiveHeader& getHeader() const { return header_; }

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override;
    std::uint64_t getPartLength() override;
    std::uint64_t getPartPosition() override;
    bool canSeek() override;
    void seek(std::uint64_t position) override;

    std::uint64_t getMinPartLength() override { return kUnknown; }
    // Moves to the next piece of the current item; the first call for an item opens its first piece.
    void beginPart(std::uint64_t maxLength) override;
    int getPartIndex() override { return pieceCounter_; }
    std::uint64_t getMaxPartLength() override { return maxLength_; }
    bool isEndOfStream() override;
    std::uint64_t estimateLength(std::uint64_t maxLength, int* partCount) override;
    std::uint64_t getTotalPosition() override;
    std::uint64_t getOuterPartLength(std::uint64_t) override { return kUnknown; }

protected:
    void readPartHeader(bool beginSource);
    std::unique_ptr<IDecompressor> makeDecompressor(const std::string& name, const char* who);

    int version_;
    IMultiPartStream* source_;
    CArchiveHeader header_;
    std::unique_ptr<IDecompressor> dataDecompressor_;
    CChunkReader chunks_;
    std::unique_ptr<CChunkReaderStream> content_;
    std::unique_ptr<CArchiveItemCursor> cursor_;
    CUnpackagingStream* itemData_ = nullptr;
    int expectedPart_;
    int pieceCounter_ = -1;
    std::uint64_t maxLength_ = kUnknown;
    std::uint64_t archiveId_ = 0;
    bool idKnown_ = false;
    bool noData_ = true;  // until a part is open
    bool end_ = true;
};

}  // namespace crvarc
