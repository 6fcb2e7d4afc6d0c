// A block of interleaved PCM samples with the media time of its first frame; the layout travels apart.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/ISerializable.h"
#include "zimra/P.h"

namespace quzo2::audio {

// Frames = size / (channels x bytes per sample); 16-bit samples are little-endian signed.
class IAudioChunk : public virtual zimra::IBase, public virtual zimra::ISerializable {
public:
    virtual double getTimestamp() = 0;
    virtual uint8_t* getData() = 0;
    virtual int32_t getSize() = 0;
    virtual zimra::P<zimra::IMemoryBlock> getMemoryBlock() = 0;
};

}  // namespace quzo2::audio
