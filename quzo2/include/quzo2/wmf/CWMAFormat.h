// The WMA writer: Windows Media Audio in an ASF file, through FFmpeg's WMA encoder in place of the
// Windows Media Format SDK.
#pragma once

#include <cstdint>
#include <vector>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "quzo2/ffmpeg/CFFmpegFormat.h"
#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "zimra/CObject.h"

namespace quzo2::wmf {

// The writer keeps the SDK's way of choosing: among the codec's offered formats (sample rate, channels,
// bit rate) the one nearest to the wanted bit rate, or in variable-rate mode to the quality, with the same
// ties. The codec here is FFmpeg's WMA version 2 encoder; its formats are the sample rates up to 48 kHz,
// mono and stereo, and the bit rates it can keep at them. It has no variable-rate mode, so a quality maps
// to a bit rate. Input in another layout is converted to the chosen format. Every failure is logged with
// its step and throws (CFileAccessDeniedError when the target may not be written, else CQUZOError).
class CWMAFormat : public zimra::CObject, public virtual common::IAudioFormat {
public:
    // One format the codec offers; averageBytesPerSecond is what the SDK's WAVEFORMATEX field holds
    // (the quality level in variable-rate formats).
    struct SFormat {
        int32_t bitRate;
        int32_t channels;
        int32_t sampleRate;
        int32_t averageBytesPerSecond;
    };

    // HRESULTs of the failure rule.
    static constexpr int32_t kResultFail = static_cast<int32_t>(0x80004005);
    static constexpr int32_t kResultAccessDenied = static_cast<int32_t>(0x80070005);

    CWMAFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
               const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample);
    ~CWMAFormat() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    zimra::P<zimra::CURI> getURI() override;
    bool isLicenceFree() override;
    zimra::String getPluginName() override;
    // (wanted bit rate / 8) x the duration + 45,000.
    int64_t getEstimatedSizeBytes(double fDuration) override;

    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    // Above 0.0 the quality (0 to 1) asks for variable-rate mode.
    void setAudioQuality(double fQuality) override;
    // Stored unchanged; the nominal rate is the wanted bit rate.
    int32_t setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) override;
    void writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) override;

    // The format open chose; all zero before.
    SFormat getChosenFormat() const { return chosen; }
    double getWrittenTime() const { return writtenTime; }

    // The SDK's format choice over a codec's format list; -1 when the list offers none.
    static int32_t chooseFormat(const std::vector<SFormat>& formats, bool variableRate, int32_t wantedBitRate,
                                double quality, int32_t wantedChannels, int32_t wantedSampleRate);
    // Whether a codec's name is the wanted codec name, alone or followed by a dot and digits only.
    static bool isCodecName(const zimra::String& candidate, const zimra::String& wanted);
    // The codecs this writer can reach, by name, and the formats of its one codec.
    static std::vector<zimra::String> codecNames();
    static std::vector<SFormat> codecFormats();
    // The bit rate a quality asks for, where the codec has no variable-rate mode.
    static int32_t bitRateForQuality(double quality);

private:
    [[noreturn]] void failStep(const char* message, int32_t result, int32_t step);

    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    zimra::P<zimra::CURI> target;
    int32_t sampleRate;
    int32_t channelCount;
    int32_t bytesPerSample;
    zimra::String codecName = "Windows Media Audio 9";
    double quality = 0.0;
    int32_t wantedBitRate = 160000;
    int32_t minBitRate = -1;
    int32_t maxBitRate = -1;
    SFormat chosen = {0, 0, 0, 0};
    double writtenTime = 0.0;
    zimra::P<ffmpeg::CFFmpegFormat> writer;
    zimra::P<samplerateconverter::CSampleRateConverter> converter;
};

}  // namespace quzo2::wmf
