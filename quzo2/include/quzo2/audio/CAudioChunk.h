// The audio chunk: a time stamp and a shared sample block.
#pragma once

#include <cstdint>

#include "quzo2/audio/IAudioChunk.h"
#include "zimra/CObject.h"

namespace quzo2::audio {

// Serialised as the time stamp (8-byte little-endian double) and the block's own form (int32 count, bytes).
// Reading needs a chunk made with a block, which takes the stored size.
class CAudioChunk : public zimra::CObject, public virtual IAudioChunk {
public:
    CAudioChunk(double timestamp, const zimra::P<zimra::IMemoryBlock>& block);
    ~CAudioChunk() override;

    double getTimestamp() override;
    uint8_t* getData() override;
    int32_t getSize() override;
    zimra::P<zimra::IMemoryBlock> getMemoryBlock() override;

    void serialize(zimra::IDataOutStream& out) const override;
    bool deserialize(zimra::IDataInStream& in) override;

private:
    double timestamp;
    zimra::P<zimra::IMemoryBlock> block;
};

}  // namespace quzo2::audio
