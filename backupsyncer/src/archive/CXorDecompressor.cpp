// Undoes the "xor" method: out[i] = in[i] XOR the previous input byte.
#include "backupsyncerlib/archive/CXorDecompressor.h"

#include <algorithm>

namespace crvarc {

void CXorDecompressor::begin() {
    input_ = nullptr;
    left_ = 0;
    previous_ = 0;
    finishing_ = false;
}

void CXorDecompressor::setInput(const void* data, std::size_t count) {
    input_ = static_cast<const std::uint8_t*>(data);
    left_ = count;
}

std::size_t CXorDecompressor::readOutput(void* buffer, std::size_t capacity) {
    const std::size_t n = std::min(capacity, left_);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint8_t previous = previous_;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(input_[i] ^ previous);
        previous = input_[i];
    }
    previous_ = previous;
    input_ += n;
    left_ -= n;
    return n;
}

}  // namespace crvarc
