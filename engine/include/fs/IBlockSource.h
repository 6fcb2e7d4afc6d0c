// Anything whole blocks can be read from: block buffers, windows of them, partitions of an image.
#pragma once

#include <cstdint>

namespace fs {

class IBlockSource {
public:
    virtual std::int64_t getFirstBlock() = 0;
    virtual std::int64_t getBlockCount() = 0;
    virtual std::int64_t getBlockSize() = 0;
    // Copies `count` blocks from block `first` on into `buffer`, block size bytes each.
    virtual void read(std::int64_t first, void* buffer, std::int64_t count) = 0;
    virtual ~IBlockSource() = default;
};

}  // namespace fs
