// The WAV writer: uncompressed PCM in a RIFF/WAVE file whose two sizes are filled in at close.
#pragma once

#include <cstdint>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/ISeekableOutStream.h"
#include "zimra/IStreamMarker.h"

namespace quzo2::wav {

// A 44-byte header with placeholder sizes, then the chunks' bytes unchanged. open, close, isOpened and
// writeAudioChunk each hold the writer's mutex, so a write and a close from two threads do not interleave.
// The sizes are 32-bit fields: a chunk that would take the file past 4 GiB is refused with a CQUZOError
// and the file keeps what came before it.
class CWAVFormat : public zimra::CObject, public virtual common::IAudioFormat {
public:
    // The largest data size whose RIFF size (data + 36) still fits 32 bits.
    static constexpr int64_t kMaxDataBytes = 0xFFFFFFFFll - 36;

    CWAVFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
               const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample);
    ~CWAVFormat() override;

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
    void writeHeader();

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
    bool opened = false;
    bool finalised = false;
    zimra::P<zimra::ISeekableOutStream> stream;
    zimra::P<zimra::IStreamMarker> riffSizeMarker;
    zimra::P<zimra::IStreamMarker> dataSizeMarker;
    int64_t dataStart = 0;
    int64_t dataBytes = 0;
    zimra::P<zimra::IMutex> mutex;
};

}  // namespace quzo2::wav
