// The content of the chunk a chunk reader has open, seen as a part stream.
#include "backupsyncerlib/archive/CChunkReaderStream.h"

namespace crvarc {

std::uint64_t CChunkReaderStream::cut(std::uint64_t count) const {
    const std::uint64_t length = reader_->getLength();
    if (length == kUnknown)
        return count;
    const std::uint64_t left = length - reader_->getConsumed();
    return count < left ? count : left;
}

std::size_t CChunkReaderStream::read(void* buffer, std::size_t count) {
    const auto n = static_cast<std::size_t>(cut(count));
    if (n > 0)
        reader_->read(buffer, n);
    return n;
}

std::uint64_t CChunkReaderStream::skip(std::uint64_t count) {
    const std::uint64_t n = cut(count);
    if (n > 0)
        reader_->skip(n);
    return n;
}

bool CChunkReaderStream::isEndOfPart() {
    return reader_->getLength() != kUnknown && reader_->getConsumed() == reader_->getLength();
}

}  // namespace crvarc
