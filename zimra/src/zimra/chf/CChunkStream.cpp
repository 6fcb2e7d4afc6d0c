// One chunk's payload as a stream; keeps its place when other chunks on the same stream grow or shrink.
#include "zimra/chf/CChunkStream.h"

#include <algorithm>
#include <exception>

#include "zimra/chf/CChunkFileError.h"
#include "zimra/chf/IChunkHolder.h"
#include "ChunkHeaderBytes.h"

namespace chf {

using headerbytes::putUint64;

CChunkStream::CChunkStream(IChunkHolder* holder, IStream* stream, std::uint64_t start, std::uint64_t size)
    : holder_(holder), stream_(stream), start_(start), size_(size), storedSize_(size) {
    if (holder_)
        holder_->addRef();
    stream_->addRef();
}

CChunkStream::~CChunkStream() = default;

void CChunkStream::addRef() {
    ++refs_;
}

void CChunkStream::release() {
    if (--refs_ > 0)
        return;
    // A destructor must not throw, so the work that can fail happens here; the object
    // goes away in any case and the first failure is passed on afterwards.
    std::exception_ptr failure;
    try {
        writeBackSize();
    } catch (...) {
        failure = std::current_exception();
    }
    IChunkHolder* holder = holder_;
    IStream* stream = stream_;
    if (holder)
        holder->detach(this);
    delete this;
    if (holder) {
        try {
            holder->release();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    try {
        stream->release();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void CChunkStream::writeBackSize() {
    if (deleted_ || size_ == storedSize_)
        return;
    if (start_ < 8)
        throw CChunkFileError();
    unsigned char field[8];
    putUint64(field, size_);
    stream_->seek(start_ - 8);
    stream_->write(field, 8);
    storedSize_ = size_;
}

std::uint64_t CChunkStream::absolute(std::uint64_t relative) const {
    if (relative > UINT64_MAX - start_)
        throw CChunkFileError();
    return start_ + relative;
}

std::uint64_t CChunkStream::getPosition() {
    return position_;
}

std::uint64_t CChunkStream::getSize() {
    return size_;
}

void CChunkStream::seek(std::uint64_t position) {
    position_ = position;
}

void CChunkStream::read(void* buffer, int length) {
    if (length < 0)
        throw CChunkFileError();
    stream_->seek(absolute(position_));
    stream_->read(buffer, length);
    position_ += static_cast<std::uint64_t>(length);
    if (position_ > size_)
        position_ = size_;
}

void CChunkStream::write(const void* data, int length) {
    if (length < 0)
        throw CChunkFileError();
    const std::uint64_t end = position_ + static_cast<std::uint64_t>(length);
    if (end < position_)
        throw CChunkFileError();
    if (end > size_) {
        const std::uint64_t growth = end - size_;
        const std::uint64_t at = absolute(size_);
        stream_->seek(at);
        stream_->insert(growth);
        if (holder_)
            holder_->spaceInserted(this, at, growth);
        size_ += growth;
    }
    stream_->seek(absolute(position_));
    stream_->write(data, length);
    position_ = end;
}

void CChunkStream::insert(std::uint64_t count) {
    const std::uint64_t at = absolute(position_);
    stream_->seek(at);
    stream_->insert(count);
    spaceInserted(this, at, count);
}

void CChunkStream::remove(std::uint64_t count) {
    const std::uint64_t at = absolute(position_);
    stream_->seek(at);
    stream_->remove(count);
    spaceRemoved(this, at, count);
}

void CChunkStream::followInsertion(std::uint64_t position, std::uint64_t count) {
    if (deleted_)
        return;
    if (position < start_)
        start_ += count;
    else if (position - start_ <= size_)
        size_ += count;
}

void CChunkStream::followRemoval(std::uint64_t position, std::uint64_t count) {
    if (deleted_ || count == 0)
        return;
    const std::uint64_t end = start_ + size_;
    if (position < start_) {
        if (count >= end - position) {
            deleted_ = true;
            return;
        }
        // Only the part of the removal in front of the payload moves it; a removal that
        // also cuts into the payload shortens it rather than shifting it past its data.
        const std::uint64_t before = std::min(count, start_ - position);
        start_ -= before;
        size_ -= count - before;
    } else if (position < end) {
        // Bytes removed behind the payload are not ours to lose.
        size_ -= std::min(count, end - position);
    }
}

void CChunkStream::spaceInserted(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) {
    followInsertion(position, count);
    if (source && holder_)
        holder_->spaceInserted(this, position, count);
}

void CChunkStream::spaceRemoved(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) {
    followRemoval(position, count);
    if (source && holder_)
        holder_->spaceRemoved(this, position, count);
}

}  // namespace chf
