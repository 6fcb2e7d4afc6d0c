// Walking and inserting chunks inside a payload, and passing space notices between open chunks.
#include "zimra/chf/CChunkIterator.h"

#include <algorithm>
#include <cstring>

#include "zimra/chf/CChunkFileError.h"
#include "ChunkHeaderBytes.h"

namespace chf {

namespace {

constexpr std::uint64_t kHeaderSize = 12;

using headerbytes::getUint64;
using headerbytes::putUint64;

}  // namespace

CChunkIterator::CChunkIterator(IChunkHolder* holder, IStream* stream, std::uint64_t start, std::uint64_t size)
    : CChunkStream(holder, stream, start, size) {}

CChunkIterator::~CChunkIterator() = default;

void CChunkIterator::forgetCurrent() {
    currentValid_ = false;
    currentId_ = 0;
    currentSize_ = 0;
}

void CChunkIterator::rewind() {
    seekChunk(0);
}

void CChunkIterator::seekChunk(std::uint64_t offset) {
    seek(offset);
    currentOffset_ = offset;
    forgetCurrent();
}

bool CChunkIterator::next() {
    std::uint64_t offset = currentOffset_;
    if (currentValid_) {
        // next() only accepts chunks that fit in the payload, and notices keep them
        // fitting, so this cannot wrap; checked all the same, as a wrap would loop.
        if (currentSize_ > UINT64_MAX - kHeaderSize - offset)
            throw CChunkFileError();
        offset += kHeaderSize + currentSize_;
    }
    forgetCurrent();
    currentOffset_ = offset;
    seek(offset);
    if (offset > size_ || size_ - offset < kHeaderSize)
        return false;

    unsigned char header[kHeaderSize];
    read(header, static_cast<int>(kHeaderSize));
    ChunkId id = 0;
    for (int i = 3; i >= 0; --i)
        id = id << 8 | header[i];
    std::uint64_t size = getUint64(header + 4);

    // An open child's size field is only written when it is released: its live size counts.
    const std::uint64_t payloadStart = start_ + offset + kHeaderSize;
    for (CChunkStream* child = firstChild_; child; child = child->nextSibling_) {
        if (!child->deleted_ && child->start_ == payloadStart) {
            size = child->size_;
            break;
        }
    }
    // A size beyond the payload would make the next step jump outside it or wrap around.
    if (size > size_ - offset - kHeaderSize)
        throw CChunkFileError();

    currentId_ = id;
    currentSize_ = size;
    currentValid_ = true;
    return true;
}

std::uint64_t CChunkIterator::currentPayloadStart() const {
    if (currentOffset_ > UINT64_MAX - kHeaderSize)
        throw CChunkFileError();
    return absolute(currentOffset_ + kHeaderSize);
}

void CChunkIterator::link(CChunkStream* child) {
    child->nextSibling_ = firstChild_;
    child->previousSibling_ = nullptr;
    if (firstChild_)
        firstChild_->previousSibling_ = child;
    firstChild_ = child;
}

void CChunkIterator::detach(CChunkStream* child) {
    if (child->previousSibling_)
        child->previousSibling_->nextSibling_ = child->nextSibling_;
    else if (firstChild_ == child)
        firstChild_ = child->nextSibling_;
    if (child->nextSibling_)
        child->nextSibling_->previousSibling_ = child->previousSibling_;
    child->nextSibling_ = nullptr;
    child->previousSibling_ = nullptr;
}

CChunkIterator* CChunkIterator::openIterator() {
    auto* child = new CChunkIterator(this, stream_, currentPayloadStart(), getChunkSize());
    link(child);
    return child;
}

CChunkStream* CChunkIterator::openStream() {
    auto* child = new CChunkStream(this, stream_, currentPayloadStart(), getChunkSize());
    link(child);
    return child;
}

CChunkIterator* CChunkIterator::insertChunk(ChunkId id, std::uint64_t payloadSize) {
    if (payloadSize > UINT64_MAX - kHeaderSize)
        throw CChunkFileError();
    const std::uint64_t total = payloadSize + kHeaderSize;
    creating_ = true;
    try {
        const std::uint64_t offset = currentOffset_;
        seek(offset);
        insert(total);
        // The notice of our own insertion moved the offset past the new space.
        currentOffset_ = offset;

        unsigned char header[kHeaderSize];
        for (int i = 0; i < 4; ++i)
            header[i] = static_cast<unsigned char>(id >> (8 * i));
        putUint64(header + 4, payloadSize);
        seek(offset);
        write(header, static_cast<int>(kHeaderSize));
        // The moved-aside bytes left in the new space are not the new chunk's.
        unsigned char zeros[4096] = {};
        for (std::uint64_t left = payloadSize; left > 0;) {
            const int block = static_cast<int>(std::min<std::uint64_t>(left, sizeof zeros));
            write(zeros, block);
            left -= block;
        }
        currentId_ = id;
        currentSize_ = payloadSize;
        currentValid_ = true;

        auto* child = new CChunkIterator(this, stream_, currentPayloadStart(), payloadSize);
        link(child);
        creating_ = false;
        return child;
    } catch (...) {
        creating_ = false;
        throw;
    }
}

CChunkIterator* CChunkIterator::addChunk(ChunkId id, std::uint64_t payloadSize) {
    CChunkIterator* child = insertChunk(id, payloadSize);
    try {
        next();
    } catch (...) {
        child->release();
        throw;
    }
    return child;
}

void CChunkIterator::spaceInserted(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) {
    // The current chunk is tracked relative to our payload, so only a change inside the
    // payload moves it; a change in front of the payload moves the payload as a whole.
    const bool inside = !deleted_ && position >= start_ && position - start_ <= size_;
    const std::uint64_t at = position - start_;
    followInsertion(position, count);
    if (inside) {
        if (at <= currentOffset_)
            currentOffset_ += count;
        else if (currentValid_ && at - currentOffset_ >= kHeaderSize &&
                 at - currentOffset_ - kHeaderSize <= currentSize_)
            currentSize_ += count;
    }

    for (CChunkStream* child = firstChild_; child; child = child->nextSibling_) {
        if (static_cast<IChunkSpaceListener*>(child) == source)
            continue;
        // The chunk in front of one being created ends where it goes in and must not grow.
        if (creating_ && !child->deleted_ && child->start_ + child->size_ == position)
            continue;
        child->spaceInserted(nullptr, position, count);
    }
    if (source && holder_)
        holder_->spaceInserted(this, position, count);
}

void CChunkIterator::spaceRemoved(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) {
    const bool inside = !deleted_ && position >= start_ && position - start_ <= size_;
    const std::uint64_t at = position - start_;
    followRemoval(position, count);
    if (inside && count > 0) {
        if (at < currentOffset_) {
            currentOffset_ -= std::min(count, currentOffset_ - at);
        } else if (currentValid_ && at == currentOffset_) {
            forgetCurrent();
        } else if (currentValid_ && at - currentOffset_ >= kHeaderSize &&
                   at - currentOffset_ - kHeaderSize < currentSize_) {
            currentSize_ -= std::min(count, currentSize_ - (at - currentOffset_ - kHeaderSize));
        }
    }

    for (CChunkStream* child = firstChild_; child; child = child->nextSibling_) {
        if (static_cast<IChunkSpaceListener*>(child) != source)
            child->spaceRemoved(nullptr, position, count);
    }
    if (source && holder_)
        holder_->spaceRemoved(this, position, count);
}

}  // namespace chf
