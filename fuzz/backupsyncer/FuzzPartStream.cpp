// The fuzz input as a one-part, seekable archive stream.
#include "FuzzPartStream.h"

#include "backupsyncerlib/archive/CError.h"

#include <algorithm>
#include <cstring>

std::size_t CFuzzPartStream::read(void* buffer, std::size_t count) {
    const std::size_t n = std::min(count, size_ - position_);
    if (buffer && n > 0)
        std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

std::uint64_t CFuzzPartStream::skip(std::uint64_t count) {
    const std::uint64_t n = std::min<std::uint64_t>(count, size_ - position_);
    position_ += static_cast<std::size_t>(n);
    return n;
}

void CFuzzPartStream::seek(std::uint64_t position) {
    if (position > size_)
        throw crvarc::CError(crvarc::errc::InvalidArgument, "");
    position_ = static_cast<std::size_t>(position);
}

void CFuzzPartStream::beginPart(std::uint64_t) {
    if (parts_ > 0)
        throw crvarc::CError(crvarc::errc::NoMoreParts, "no more parts");
    ++parts_;
    position_ = 0;
}

std::uint64_t CFuzzPartStream::estimateLength(std::uint64_t, int* count) {
    if (count)
        *count = -1;
    return crvarc::kUnknown;
}
