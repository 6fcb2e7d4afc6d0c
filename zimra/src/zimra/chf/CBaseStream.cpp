// Reference counting and the block moves that give every concrete chunk-file stream insert and remove.
#include "zimra/chf/CBaseStream.h"

#include <algorithm>
#include <cstring>

#include "zimra/chf/CChunkFileError.h"

namespace chf {

CBaseStream::CBaseStream() = default;
CBaseStream::~CBaseStream() = default;

void CBaseStream::addRef() {
    ++refs_;
}

void CBaseStream::release() {
    if (--refs_ == 0)
        delete this;
}

unsigned char* CBaseStream::scratch() {
    if (!scratch_)
        scratch_ = std::make_unique<unsigned char[]>(kScratchSize);
    return scratch_.get();
}

void CBaseStream::insert(std::uint64_t count) {
    if (count == 0)
        return;
    const std::uint64_t position = getPosition();
    const std::uint64_t size = getSize();
    if (position > size || count > UINT64_MAX - size)
        raise(5);
    extend(size + count);
    unsigned char* buffer = scratch();
    // Last block first, so that no byte is overwritten before it has been moved.
    std::uint64_t remaining = size - position;
    while (remaining > 0) {
        const int block = static_cast<int>(std::min<std::uint64_t>(remaining, kScratchSize));
        const std::uint64_t from = position + remaining - block;
        seek(from);
        read(buffer, block);
        seek(from + count);
        write(buffer, block);
        remaining -= block;
    }
    seek(position);
}

void CBaseStream::remove(std::uint64_t count) {
    if (count == 0)
        return;
    const std::uint64_t position = getPosition();
    const std::uint64_t size = getSize();
    if (position > size || count > size - position)
        raise(5);
    unsigned char* buffer = scratch();
    const std::uint64_t toMove = size - position - count;
    for (std::uint64_t done = 0; done < toMove;) {
        const int block = static_cast<int>(std::min<std::uint64_t>(toMove - done, kScratchSize));
        seek(position + count + done);
        read(buffer, block);
        seek(position + done);
        write(buffer, block);
        done += block;
    }
    setSize(size - count);
    seek(position);
}

void CBaseStream::extend(std::uint64_t newSize) {
    const std::uint64_t position = getPosition();
    std::uint64_t size = getSize();
    if (newSize <= size)
        return;
    // Zero filler, so that no stale bytes of earlier moves end up in the stream.
    unsigned char* buffer = scratch();
    std::memset(buffer, 0, kScratchSize);
    seek(size);
    while (size < newSize) {
        const int block = static_cast<int>(std::min<std::uint64_t>(newSize - size, kScratchSize));
        write(buffer, block);
        size += block;
    }
    seek(position);
}

}  // namespace chf
