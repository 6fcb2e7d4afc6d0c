// An audio writer: takes interleaved PCM chunks already in its sample rate, channel count and width.
#pragma once

#include <cstdint>

#include "quzo2/audio/IAudioChunk.h"
#include "quzo2/common/IFormat.h"

namespace quzo2::common {

class IAudioFormat : public virtual IFormat {
public:
    virtual int32_t getSampleRate() = 0;
    virtual int32_t getChannelCount() = 0;
    virtual int32_t getBytesPerSample() = 0;
    virtual void setAudioQuality(double fQuality) = 0;
    // Writers with bit-rate settings answer the nominal rate they keep; the others answer nNominal.
    virtual int32_t setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) = 0;
    // Throws CQUZOError when the writer is not open or the encoder fails.
    virtual void writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) = 0;
};

}  // namespace quzo2::common
