// The archive writer: turns the items of an item cursor into the parts of an archive, pulled part by part.
#pragma once

#include "backupsyncerlib/archive/CPackageBuilder.h"
#include "backupsyncerlib/archive/IArchiveItemCursor.h"
#include "backupsyncerlib/archive/ICompressor.h"
#include "backupsyncerlib/archive/IMultiPartStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace crvarc {

class CArchivingStream : public IMultiPartStream {
public:
    // A file whose length changed while its data were read. Its data end where the file ended
    // (a shrunk file) or at its announced size (a grown one); the global index records it.
    struct ChangedItem {
        std::string path;
        std::uint64_t announcedSize;
        std::uint64_t storedSize;
        std::uint64_t lengthAtEnd;
    };

    CArchivingStream(int version, IArchiveItemCursor* cursor, ICompressor* dataCompressor,
                     ICompressor* indexCompressor, std::uint64_t restartLimit = 8388608,
                     std::uint64_t chunkPackageSize = 65536, std::uint64_t itemPackageSize = 65536,
                     std::uint64_t flushInterval = 524288);
    ~CArchivingStream() override;
    CArchivingStream(const CArchivingStream&) = delete;
    CArchivingStream& operator=(const CArchivingStream&) = delete;

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override;
    std::uint64_t getPartLength() override;
    std::uint64_t getPartPosition() override { return active_->position; }
    bool canSeek() override { return false; }
    void seek(std::uint64_t position) override;

    std::uint64_t getMinPartLength() override;
    void beginPart(std::uint64_t maxLength) override;
    int getPartIndex() override { return static_cast<int>(active_->partIndex); }
    std::uint64_t getMaxPartLength() override { return active_->maxLength; }
    bool isEndOfStream() override;
    std::uint64_t estimateLength(std::uint64_t maxPartLength, int* partCount) override;
    std::uint64_t getTotalPosition() override { return active_->totalPosition; }
    std::uint64_t getOuterPartLength(std::uint64_t) override { return kUnknown; }

    std::uint64_t getItemDataBytes() const { return active_->itemDataTotal; }
    std::uint64_t getArchiveId() const { return archiveId_; }
    const std::vector<ChangedItem>& getChangedItems() const { return changed_; }

private:
    struct Segment {
        std::uint64_t length = 0;
        std::uint64_t remaining = 0;
    };
    struct Location {
        std::int64_t firstPart = -1;
        std::uint64_t firstStreamOffset = kUnknown;
        std::uint64_t firstInStreamOffset = kUnknown;
        std::uint64_t streamOffset = kUnknown;
        std::uint64_t inStreamOffset = kUnknown;
        std::uint64_t dataOffset = kUnknown;
        bool changeNoted = false;
        bool changed = false;  // marked in the global index
        std::uint64_t storedSize = 0;
        std::uint64_t lengthAtEnd = 0;
    };
    struct PartState {
        explicit PartState(std::uint64_t P, std::uint64_t Q) : package(P), builder(Q) {}
        std::uint64_t maxLength = 0;
        std::int64_t partIndex = -1;
        std::uint32_t partCount = 0xFFFFFFFFu;
        std::uint64_t position = 0;
        std::uint64_t totalPosition = 0;
        std::uint64_t totalAtPartStart = 0;
        std::vector<std::uint8_t> header;
        Segment segments[12];
        int segment = 0;
        int chunkKind = 0;
        std::uint8_t chunkHeader[16] = {};
        std::uint8_t chunkTrailer[20] = {};
        std::uint8_t indexPrefix[8] = {};
        std::uint8_t indexSuffix[8] = {};
        std::uint64_t B = kUnknown;
        std::uint32_t contentCrc = 0;
        ICompressor* compressor = nullptr;
        std::uint64_t U = 0, Z = 0, Uf = 0, Zf = 0, S = 0;
        std::uint64_t earlierCompressed = 0;
        bool streamEnded = true, finishRequested = false, noMoreInput = false, inputExhausted = false;
        bool newStream = false;
        std::vector<std::uint8_t> package;
        std::uint64_t packageFill = 0;
        std::uint8_t lookahead = 0;
        bool lookaheadValid = false;
        std::uint8_t packageHeader[9] = {};
        std::uint32_t packageHeaderLength = 1;
        std::uint8_t packageCrc[4] = {};
        std::int64_t itemIndex = -1;
        int itemSubState = 0;
        bool pending = false, valid = false, dataComplete = false, advance = false;
        std::uint64_t itemSize = 0;
        std::uint64_t bytesWritten = 0;
        std::uint32_t itemDataCrc = 0;
        std::uint64_t allowance = kUnknown;
        CPackageBuilder builder;
        std::vector<std::uint8_t> record;
        std::uint64_t A = 0;
        std::vector<Location> locations;
        std::vector<std::int64_t> partHighestItem;
        std::int64_t partFirstItem = -1;
        std::int64_t itemsBegun = 0;
        void* partBookmark = nullptr;
        bool allItemsDone = false;
        std::uint32_t indexStartPart = 0xFFFFFFFFu;
        std::int64_t pieceIndex = -1;
        std::int64_t pieceCount = -1;
        std::uint64_t itemDataTotal = 0;
        std::uint64_t simulatedLeft = 0;
    };

    void prepareHeader();
    void writeHeaderValues(PartState& s, const char* id);
    const std::uint8_t* segmentData(int segment) const;
    void enterSegment(int segment);
    void leaveSegment();
    void packageStep();
    bool buildChunkPackage();
    std::size_t pullCompressed(std::uint8_t* dst, std::size_t wanted);
    void feed(const std::uint8_t* data, std::size_t count);
    bool feedItemPiece();
    bool feedIndexRecord();
    bool advanceItem(bool forIndex, bool openData);
    bool hasNextItem();
    bool fits(std::uint64_t recordSize);
    std::uint64_t computeAllowance(bool atLeastOne);
    std::uint64_t emptyIndexPiece() const;
    std::uint64_t recordContentSize(std::int64_t itemIndex) const;
    void buildRecord(std::int64_t itemIndex, bool globalIndex);
    void readItemData(std::uint8_t* dst, std::uint64_t wanted, std::uint64_t& got, bool& complete);
    void releaseItemStream();
    bool dryRunPossible();
    bool startDryRun();
    void endDryRun();
    void releasePartBookmark(PartState& s);
    std::uint64_t bd(std::uint64_t n) const { return dataCompressor_->getMaxCompressedSize(n); }
    std::uint64_t bi(std::uint64_t n) const { return indexCompressor_->getMaxCompressedSize(n); }

    int version_;
    IArchiveItemCursor* cursor_;
    ICompressor* dataCompressor_;
    ICompressor* indexCompressor_;
    std::uint64_t restartLimit_;
    std::uint64_t P_;
    std::uint64_t Q_;
    std::uint64_t F_;
    std::uint64_t archiveId_ = 0;
    bool headerPrepared_ = false;
    std::uint64_t H_ = 0;
    std::size_t partIndexAt_ = 0, partCountAt_ = 0, indexStartAt_ = 0;
    PartState committed_;
    PartState working_;
    PartState* active_;
    int dryRunPossible_ = -1;
    bool dryRun_ = false;
    void* dryRunBookmark_ = nullptr;
    IStream* itemStream_ = nullptr;
    std::vector<ChangedItem> changed_;
};

}  // namespace crvarc
