// The Ogg Vorbis writer: 16-bit PCM through libvorbis, packed into Ogg pages with libogg.
#pragma once

#include <cstdint>
#include <memory>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "zimra/CObject.h"
#include "zimra/ISeekableOutStream.h"

namespace quzo2::vorbis {

// Without a nominal bit rate the encoder runs in quality mode (quality above 0, else 1.0); with one it is
// managed at that rate, at least 15,000 bit/s per channel. Every channel is encoded, in Vorbis channel
// order. Failures to open are log lines and leave the writer closed; failures of libvorbis, libogg or the
// stream while writing or closing are log lines and a CQUZOError.
class COGGFormat : public zimra::CObject, public virtual common::IAudioFormat {
public:
    COGGFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
               const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample);
    ~COGGFormat() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    zimra::P<zimra::CURI> getURI() override;
    bool isLicenceFree() override;
    zimra::String getPluginName() override;
    // (nominal bit rate / 8) x the whole seconds; 0 without a nominal bit rate.
    int64_t getEstimatedSizeBytes(double fDuration) override;

    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    void setAudioQuality(double fQuality) override;
    // Values below 1000 are kilobits; minimum and maximum of 0 or less or equal to the nominal rate are
    // dropped (-1). Returns the nominal rate in bit/s.
    int32_t setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) override;
    void writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) override;

    // The rates open hands to libvorbis: the nominal one after the per-channel floor, -1 in quality mode.
    int32_t getEffectiveBitRate() const;
    double getEffectiveQuality() const;

private:
    struct State;
    void drain();
    void writePage(const void* header, long headerBytes, const void* body, long bodyBytes);
    [[noreturn]] void fail(const char* what, int code);
    void releaseState();

    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    zimra::P<zimra::CURI> target;
    int32_t sampleRate;
    int32_t channelCount;
    int32_t bytesPerSample;
    double quality = -1.0;
    int32_t nominalBitRate = -1;
    int32_t minBitRate = -1;
    int32_t maxBitRate = -1;
    bool finished = false;
    zimra::P<zimra::ISeekableOutStream> stream;
    std::unique_ptr<State> state;
};

}  // namespace quzo2::vorbis
