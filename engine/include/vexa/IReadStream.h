// The engine's sequential read stream (interface id 12, also answered by id 163).
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

struct IReadStream : virtual IInterface {
    // Bytes delivered; fewer than asked only at the end or on failure.
    virtual std::uint32_t read(void* buffer, std::uint32_t length) = 0;
    virtual std::uint32_t read2(void* buffer, std::uint32_t length) = 0;
    virtual bool isAtEnd() = 0;
    virtual bool hasFailed() = 0;
    virtual std::uint64_t getPosition() = 0;
    // Reserved by the engine; streams that wrap another pass it on unchanged.
    virtual std::int64_t reserved1(std::int64_t argument) = 0;
    // True only when exactly `length` bytes were read.
    virtual bool readExact(void* buffer, std::uint32_t length) = 0;
    virtual bool skip(std::uint64_t length) = 0;
    virtual std::uint64_t getSize() = 0;
    // Back to position 0.
    virtual bool rewind() = 0;
    virtual std::int64_t reserved2(std::int64_t argument) = 0;

protected:
    virtual ~IReadStream() = default;
};

}  // namespace vexa
