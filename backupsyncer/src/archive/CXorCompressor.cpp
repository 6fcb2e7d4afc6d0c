// The "xor" method: out[i] = in[i] XOR the previous output byte.
#include "backupsyncerlib/archive/CXorCompressor.h"

#include <algorithm>

namespace crvarc {

void CXorCompressor::begin() {
    input_ = nullptr;
    left_ = 0;
    previous_ = 0;
    initialised_ = true;
    finishRequested_ = false;
    ended_ = false;
}

void CXorCompressor::setInput(const void* data, std::size_t count) {
    input_ = static_cast<const std::uint8_t*>(data);
    left_ = count;
}

std::size_t CXorCompressor::readOutput(void* buffer, std::size_t capacity) {
    if (!initialised_ || ended_)
        return 0;
    const std::size_t n = std::min(capacity, left_);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint8_t previous = previous_;
    for (std::size_t i = 0; i < n; ++i) {
        previous = static_cast<std::uint8_t>(input_[i] ^ previous);
        out[i] = previous;
    }
    previous_ = previous;
    input_ += n;
    left_ -= n;
    if (finishRequested_ && left_ == 0)
        ended_ = true;
    return n;
}

void CXorCompressor::finish() {
    if (!finishRequested_ && !ended_)
        finishRequested_ = true;
}

void CXorCompressor::end() {
    initialised_ = false;
    finishRequested_ = false;
    ended_ = false;
    left_ = 0;
}

}  // namespace crvarc
