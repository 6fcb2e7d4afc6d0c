// The content of the chunk a chunk reader has open, seen as a part stream.
#pragma once

#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/IPartStream.h"

namespace crvarc {

class CChunkReaderStream : public IPartStream {
public:
    explicit CChunkReaderStream(CChunkReader* reader) : reader_(reader) {}

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override;
    std::uint64_t getPartLength() override { return reader_->getLength(); }
    std::uint64_t getPartPosition() override { return reader_->getConsumed(); }
    bool canSeek() override { return reader_->getSource()->canSeek(); }
    void seek(std::uint64_t position) override { reader_->seek(position); }

private:
    std::uint64_t cut(std::uint64_t count) const;

    CChunkReader* reader_;
};

}  // namespace crvarc
