// The Ogg Opus writer: PCM resampled to an Opus rate, cut into 60 ms frames, encoded with libopus and
// packed into Ogg pages with libogg.
#pragma once

#include <cstdint>
#include <memory>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "zimra/CBufferedIOStream.h"
#include "zimra/CObject.h"
#include "zimra/ISeekableOutStream.h"

namespace quzo2::opus {

// Encoder rate: 48,000 Hz for inputs of 44,100 Hz and more, else the next Opus rate at or below the input
// rate. Granule positions follow RFC 7845: they count every decoded 48 kHz sample, the pre-skip among them;
// close encodes frames until the pre-skip and every sample are covered, and the last page's position
// leaves out the padding after them, so decoders give back the input's length.
// Mono and stereo only (libopus's plain encoder refuses more channels, and open logs it). Failures to open
// are log lines; failures while writing or closing are log lines and a CQUZOError or the stream's error.
class COpusFormat : public zimra::CObject, public virtual common::IAudioFormat {
public:
    COpusFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample);
    ~COpusFormat() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    zimra::P<zimra::CURI> getURI() override;
    bool isLicenceFree() override;
    zimra::String getPluginName() override;
    // Always 0.
    int64_t getEstimatedSizeBytes(double fDuration) override;

    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    void setAudioQuality(double fQuality) override;
    // 6,000 for 6,000 or less, else at most 510,000; bit/s without the kilobit rule.
    int32_t setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) override;
    void writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) override;

    int32_t getEncoderSampleRate() const { return encoderRate; }
    // The look-ahead as the identification header carries it, in 48 kHz samples.
    int32_t getPreSkip() const { return preSkip; }

    // The texts of libopus's result codes.
    static zimra::String errorText(int code);

private:
    struct State;
    void encodeFrames(bool final);
    void writePages(bool flushAll);
    void logLine(int32_t level, const zimra::String& text);

    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    zimra::P<zimra::CURI> target;
    int32_t sampleRate;
    int32_t channelCount;
    int32_t bytesPerSample;
    int32_t encoderRate;
    int32_t bitRate = 0;
    int32_t preSkip = 0;
    int64_t granulePosition = 0;
    int32_t packetCounter = -1;
    // Samples per channel given to the queue at the encoder rate, so that the last page ends where they do.
    int64_t queuedSamples = 0;
    int64_t encodedSamples = 0;
    zimra::P<zimra::ISeekableOutStream> stream;
    zimra::P<zimra::CBufferedIOStream> queue;
    zimra::P<samplerateconverter::CSampleRateConverter> resampler;
    std::unique_ptr<State> state;
};

}  // namespace quzo2::opus
