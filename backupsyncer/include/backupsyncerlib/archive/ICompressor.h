// A compression method of the archive's streams, driven by the writer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crvarc {

class ICompressor {
public:
    virtual ~ICompressor() = default;
    virtual const char* getName() = 0;
    virtual std::uint64_t getMaxCompressedSize(std::uint64_t inputSize) = 0;
    virtual std::uint64_t getMaxInputSize(std::uint64_t outputSize) = 0;
    virtual bool isSizeExact() = 0;
    virtual std::uint64_t getExactCompressedSize(std::uint64_t inputSize) = 0;
    virtual void begin() = 0;
    virtual bool needsInput() = 0;
    // The compressor reads from this buffer until it is consumed; the caller keeps it alive.
    virtual void setInput(const void* data, std::size_t count) = 0;
    virtual std::size_t readOutput(void* buffer, std::size_t capacity) = 0;
    virtual void flush() = 0;
    virtual void finish() = 0;
    virtual bool isFinishing() = 0;
    virtual void end() = 0;
};

}  // namespace crvarc
