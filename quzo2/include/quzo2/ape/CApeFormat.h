// The Monkey's Audio writer. This platform has no Monkey's Audio compressor, so the writer exists with its
// contract but cannot open: open logs and throws the compressor's error, and nothing offers ".ape".
#pragma once

#include <cstdint>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "zimra/CObject.h"

namespace quzo2::ape {

class CApeFormat : public zimra::CObject, public virtual common::IAudioFormat {
public:
    // The compressor's code for a failure it cannot name.
    static constexpr int32_t kErrorUndefined = -1;

    CApeFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
               const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample);
    ~CApeFormat() override;

    // Always false: no compressor can be started.
    bool isOpened() override;
    // Throws CQUZOError "could not create ape compressor: Errorcode: -1".
    void open() override;
    void close() override;
    zimra::P<zimra::CURI> getURI() override;
    bool isLicenceFree() override;
    zimra::String getPluginName() override;
    // Always -1: the size is not known.
    int64_t getEstimatedSizeBytes(double fDuration) override;

    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    void setAudioQuality(double fQuality) override;
    int32_t setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) override;
    // Throws CQUZOError "error during APE encoding".
    void writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) override;

private:
    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    zimra::P<zimra::CURI> target;
    int32_t sampleRate;
    int32_t channelCount;
    int32_t bytesPerSample;
};

}  // namespace quzo2::ape
