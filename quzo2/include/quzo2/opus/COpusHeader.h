// The identification header of an Ogg Opus stream ("OpusHead", 19 bytes, channel mapping family 0).
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/P.h"

namespace quzo2::opus {

class COpusHeader : public zimra::CObject {
public:
    // preSkip counts 48 kHz samples; the input rate is the rate the audio had before encoding.
    COpusHeader(int32_t channelCount, int32_t inputSampleRate, int32_t preSkip);
    ~COpusHeader() override;

    zimra::P<zimra::IMemoryBlock> getPacket() const;

private:
    int32_t channelCount;
    int32_t inputSampleRate;
    int32_t preSkip;
};

}  // namespace quzo2::opus
