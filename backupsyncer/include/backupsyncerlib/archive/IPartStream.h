// The stream interface through which every layer of the archive library is stacked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crvarc {

// All bits set: a length or position that is not known.
inline constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

class IPartStream {
public:
    virtual ~IPartStream() = default;
    // Bytes delivered; fewer than asked only at the end of the part. A null buffer skips.
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual std::uint64_t skip(std::uint64_t count) = 0;
    virtual bool isEndOfPart() = 0;
    virtual std::uint64_t getPartLength() = 0;
    virtual std::uint64_t getPartPosition() = 0;
    virtual bool canSeek() = 0;
    virtual void seek(std::uint64_t position) = 0;
};

}  // namespace crvarc
