// The engine's block read stream (interface id 26): a run of whole blocks read in order.
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

struct IBlockReadStream : virtual IInterface {
    // Reserved by the engine.
    virtual std::int32_t reservedQuery(std::int32_t argument) = 0;
    virtual std::int64_t getBlockSize() = 0;
    virtual std::int64_t getBlockCount() = 0;
    // In bytes.
    virtual std::uint64_t getSize() = 0;
    virtual bool rewind() = 0;
    // Reads up to `blocks` blocks into `destination`; the bytes delivered.
    virtual std::uint64_t readBlocks(void* destination, std::int64_t blocks) = 0;
    // False, with the position unchanged, when the run has fewer blocks left.
    virtual bool skipBlocks(std::int64_t blocks) = 0;
    virtual bool isAtEnd() = 0;
    virtual bool hasFailed() = 0;
    virtual bool reservedTrue() = 0;
    // In blocks from the start of the run.
    virtual std::int64_t getPosition() = 0;
    virtual std::uint64_t getBytePosition() = 0;
    virtual std::int64_t reservedNone() = 0;

protected:
    virtual ~IBlockReadStream() = default;
};

}  // namespace vexa
