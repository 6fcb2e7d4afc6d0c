// The engine's sound streams: blocks of PCM with their format, and the form whose format never changes.
#pragma once

#include <cstdint>

#include "vexa/IInterface.h"

namespace vexa {

// A sound format as the engine passes it: three 32-bit values.
struct SSoundFormat {
    std::int32_t channels = 0;
    std::int32_t bytesPerSample = 0;
    std::int32_t samplesPerSecond = 0;
};

// Id 10000.
struct ISoundStream : IInterface {
    // Reads the next block into buffer (at most length bytes): its size and format.
    virtual bool read(void* buffer, std::int32_t length, std::int32_t* bytesRead, SSoundFormat* format) = 0;
    // The size and format of the next block, without reading it.
    virtual bool peek(std::int32_t* bytes, SSoundFormat* format) = 0;
    virtual bool rewind() = 0;
    virtual std::int64_t getDurationMilliseconds() = 0;
    virtual std::int64_t getPositionMilliseconds() = 0;
    virtual bool canRewind() = 0;
    virtual bool canPeek() = 0;
    virtual std::int32_t getLatency() = 0;
    virtual bool isEndOfData() = 0;
    virtual bool hasError() = 0;
    virtual std::int32_t getLastError() = 0;

protected:
    ~ISoundStream() = default;
};

// Id 10004: a sound stream with one fixed format.
struct IConstFormatSoundStream : ISoundStream {
    virtual bool getFormat(SSoundFormat* format) = 0;

protected:
    ~IConstFormatSoundStream() = default;
};

}  // namespace vexa
