// The MP3 writer: 16-bit interleaved PCM encoded at a constant bit rate with LAME into a framework stream.
#pragma once

#include <cstdint>

#include "quzo2/common/IAudioFormat.h"
#include "quzo2/common/IQUZOContext.h"
#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/ISeekableOutStream.h"

namespace quzo2::lame {

// Mono input is widened to stereo before encoding. At close the first frame is replaced by LAME's information
// frame (encoder delay and padding), so that decoders give back exactly the samples written. Encoder and stream failures while writing or closing throw
// CQUZOError, so a file missing its audio is never taken for a finished one.
class CMP3Format : public zimra::CObject, public virtual common::IAudioFormat {
public:
    CMP3Format(const zimra::P<common::IQUZOContext>& context, const zimra::String& pluginName,
               const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample);
    ~CMP3Format() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    zimra::P<zimra::CURI> getURI() override;
    bool isLicenceFree() override;
    zimra::String getPluginName() override;
    int64_t getEstimatedSizeBytes(double fDuration) override;
    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    void setAudioQuality(double fQuality) override;
    int32_t setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) override;
    void writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) override;

private:
    void writeEncoded(const uint8_t* bytes, int32_t count);
    void closeEncoder();
    void finishFile(zimra::ISeekableOutStream& out);

    zimra::P<zimra::ISeekableOutStream> stream;
    zimra::P<zimra::CURI> uri;
    zimra::P<common::IQUZOContext> context;
    int32_t sampleRate;
    int32_t channelCount;
    int32_t bytesPerSample;
    double quality = -1.0;
    int32_t bitRate = -1;
    int32_t bitRate2 = -1;
    int32_t bitRate3 = -1;
    bool flushed = false;
    zimra::String pluginName;
    void* encoder = nullptr;  // lame_global_flags
    bool isOpen = false;
    zimra::P<zimra::IMutex> lock;
};

}  // namespace quzo2::lame
