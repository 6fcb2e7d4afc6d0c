// A source of interleaved PCM chunks.
#pragma once

#include <cstdint>

#include "quzo2/audio/IAudioChunk.h"
#include "quzo2/common/IAudioStreamInfos.h"
#include "quzo2/common/ISource.h"

namespace quzo2::common {

class IAudioSource : public virtual ISource {
public:
    virtual zimra::P<IAudioStreamInfos> getAudioStreamInfos() = 0;
    virtual void setAudioStream(int32_t index) = 0;
    // Null at the end of the audio.
    virtual zimra::P<audio::IAudioChunk> getNextAudioChunk() = 0;
    virtual int32_t getSampleRate() = 0;
    virtual int32_t getChannelCount() = 0;
    virtual int32_t getBytesPerSample() = 0;
    // What callers hand on to the sample-rate converter: -1 unknown, 4 and 5 the three- and four-channel
    // layouts with one surround channel.
    virtual int32_t getChannelConfiguration() = 0;
};

}  // namespace quzo2::common
