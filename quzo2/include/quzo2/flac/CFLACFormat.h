// The FLAC writer: 16-bit PCM through libFLAC's stream encoder into a framework output stream.
#pragma once

#include <cstdint>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "zimra/CObject.h"
#include "zimra/ISeekableOutStream.h"

namespace quzo2::flac {

// Stream settings: mid-side stereo for exactly two channels, LPC order at most 8, residual partition
// order 3, blocks of 4,608 samples, the stream-information block only (tags come later), MD5 of the
// audio. libFLAC rewrites the header at close through seek and tell, so the output must be seekable.
// Failures to open are log lines and leave the writer closed; encoder failures while writing or closing
// are log lines and a CQUZOError, so an incomplete file is never taken for a finished one.
class CFLACFormat : public zimra::CObject, public virtual common::IAudioFormat {
public:
    CFLACFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample);
    ~CFLACFormat() override;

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
    // The libFLAC callbacks: 0 OK, 1 failure.
    int writeHandler(const uint8_t* bytes, size_t count);
    int seekHandler(uint64_t offset);
    int tellHandler(uint64_t* offset);
    void logLine(const zimra::String& text);
    void releaseEncoder();

    // libFLAC's callbacks with its own types, defined beside the writer.
    struct Callbacks;

    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    zimra::P<zimra::CURI> target;
    int32_t sampleRate;
    int32_t channelCount;
    int32_t bytesPerSample;
    zimra::P<zimra::ISeekableOutStream> stream;
    void* encoder = nullptr;  // the libFLAC stream encoder
    bool finished = false;
};

}  // namespace quzo2::flac
