// Heap-buffer chunk-file stream; every growth reallocates to the exact new size.
#include "zimra/chf/CMemStream.h"

#include <cstdlib>
#include <cstring>

#include "zimra/chf/CChunkFileError.h"

namespace chf {

CMemStream::CMemStream() = default;

CMemStream::~CMemStream() {
    std::free(data_);
}

std::uint64_t CMemStream::getPosition() {
    return position_;
}

std::uint64_t CMemStream::getSize() {
    return size_;
}

void CMemStream::seek(std::uint64_t position) {
    if (position > size_)
        raise(2);
    position_ = position;
}

void CMemStream::read(void* buffer, int length) {
    if (length < 0 || static_cast<std::uint64_t>(length) > size_ - position_)
        raise(4);
    if (length > 0)
        std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(length));
    position_ += static_cast<std::uint64_t>(length);
}

void CMemStream::write(const void* data, int length) {
    if (length < 0)
        raise(5);
    const std::uint64_t end = position_ + static_cast<std::uint64_t>(length);
    if (end > size_) {
        reallocate(end);
        size_ = end;
    }
    if (length > 0)
        std::memcpy(data_ + position_, data, static_cast<std::size_t>(length));
    position_ = end;
}

void CMemStream::reallocate(std::uint64_t newSize) {
    if (newSize == 0) {
        std::free(data_);
        data_ = nullptr;
        return;
    }
    if (newSize > SIZE_MAX)
        raise(5);
    void* grown = std::realloc(data_, static_cast<std::size_t>(newSize));
    if (!grown)
        raise(5);
    data_ = static_cast<unsigned char*>(grown);
}

void CMemStream::setSize(std::uint64_t newSize) {
    reallocate(newSize);
    if (newSize > size_)
        std::memset(data_ + size_, 0, static_cast<std::size_t>(newSize - size_));
    size_ = newSize;
    if (position_ > size_)
        position_ = size_;
}

void CMemStream::extend(std::uint64_t newSize) {
    setSize(newSize);
}

void CMemStream::raise(int) {
    throw CChunkFileError();
}

}  // namespace chf
