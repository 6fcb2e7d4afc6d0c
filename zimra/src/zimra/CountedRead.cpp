// Reading a byte count that came from the data itself.
#include "CountedRead.h"

#include <algorithm>
#include <cstring>

namespace zimra::detail {

std::unique_ptr<uint8_t[]> readCounted(IInStream& in, int64_t n, int32_t padding) {
    int64_t capacity = std::min<int64_t>(n, kTrustedChunk);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(capacity + padding)]);
    int64_t filled = 0;
    for (;;) {
        while (filled < capacity) {
            const int32_t part = static_cast<int32_t>(std::min<int64_t>(capacity - filled, INT32_MAX));
            in.readFully(bytes.get() + filled, part);
            filled += part;
        }
        if (filled == n)
            break;
        capacity = std::min(n, 2 * capacity);
        std::unique_ptr<uint8_t[]> larger(new uint8_t[static_cast<size_t>(capacity + padding)]);
        std::memcpy(larger.get(), bytes.get(), static_cast<size_t>(filled));
        bytes = std::move(larger);
    }
    std::memset(bytes.get() + n, 0, static_cast<size_t>(padding));
    return bytes;
}

}  // namespace zimra::detail
