// A forward stream over an item's data, as the writer reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace crvarc {

class IStream {
public:
    // The current length of the data; it may differ from the item's size when the file changed.
    virtual std::uint64_t getLength() = 0;
    // Fewer bytes than asked only at the end of the data.
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual std::uint64_t skip(std::uint64_t count) = 0;
    virtual std::uint64_t getPosition() = 0;
    virtual bool isAtEnd() = 0;
    virtual void release() = 0;

protected:
    virtual ~IStream() = default;
};

struct StreamReleaser {
    void operator()(IStream* stream) const {
        if (stream)
            stream->release();
    }
};
using StreamPtr = std::unique_ptr<IStream, StreamReleaser>;

}  // namespace crvarc
