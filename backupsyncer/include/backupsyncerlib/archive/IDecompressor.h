// The reverse of a compression method, driven by the readers.
#pragma once

#include <cstddef>

namespace crvarc {

class IDecompressor {
public:
    virtual ~IDecompressor() = default;
    virtual const char* getName() = 0;
    virtual void begin() = 0;
    virtual void end() = 0;
    virtual bool needsInput() = 0;
    virtual void setInput(const void* data, std::size_t count) = 0;
    virtual std::size_t readOutput(void* buffer, std::size_t capacity) = 0;
    // No more input will come.
    virtual void finish() = 0;
    virtual bool isFinished() = 0;
    virtual void reset() = 0;
};

}  // namespace crvarc
