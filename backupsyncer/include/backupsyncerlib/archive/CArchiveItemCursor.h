// Walks the item records of an archive's data or index chunk; the cursor is the current item's information.
#pragma once

#include "backupsyncerlib/archive/CArchiveItemInfo.h"
#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CChunkReaderStream.h"
#include "backupsyncerlib/archive/CDecompressingStream.h"
#include "backupsyncerlib/archive/CUnpackagingStream.h"
#include "backupsyncerlib/archive/IDecompressor.h"

#include <cstdint>
#include <memory>

namespace crvarc {

struct PackageLayout {
    std::uint64_t payloadSize = 65536;
    std::uint32_t headerSize = 1;
    std::uint32_t trailerSize = 4;
};

class CArchiveItemCursor : public CArchiveItemInfo {
public:
    CArchiveItemCursor(int version, IPartStream* content, std::uint64_t lengthLimit, PackageLayout chunkPackages,
                       PackageLayout itemPackages, bool dataMode, IDecompressor* decompressor);
    CArchiveItemCursor(const CArchiveItemCursor&) = delete;
    CArchiveItemCursor& operator=(const CArchiveItemCursor&) = delete;

    bool nextItem();
    bool openData();
    // The item package stream while data are open, else null.
    CUnpackagingStream* getDataStream() { return dataOpen_ ? &itemPackages_ : nullptr; }
    void seekTo(std::uint64_t streamOffset, std::uint64_t inStreamOffset);

    std::uint32_t getFirstPart() const { return firstPart_; }
    std::uint64_t getStreamOffset() const { return streamOffset_; }
    std::uint64_t getInStreamOffset() const { return inStreamOffset_; }
    std::uint64_t getDataOffset() const { return dataOffset_; }
    bool isItemValid() const { return itemValid_; }

private:
    enum State { ExpectStartCode = 0, ExpectRecord = 1, RecordKept = 2, RecordOpen = 3, Ended = 4 };

    bool nextRecord();
    void closeRecord();
    void readItemRecord();

    IPartStream* content_;
    std::uint64_t contentStart_;
    std::uint64_t lengthLimit_;
    bool dataMode_;
    CUnpackagingStream chunkPackages_;
    CDecompressingStream uncompressed_;
    CChunkReader records_;
    CChunkReaderStream recordStream_;
    CUnpackagingStream itemPackages_;
    State state_;
    std::uint64_t pendingSkip_ = 0;
    bool itemValid_ = false;
    bool dataOpen_ = false;
    std::uint32_t firstPart_ = 0;
    std::uint64_t streamOffset_ = 0;
    std::uint64_t inStreamOffset_ = 0;
    std::uint64_t dataOffset_ = 0;
    std::uint64_t reserved_ = 0;
};

}  // namespace crvarc
