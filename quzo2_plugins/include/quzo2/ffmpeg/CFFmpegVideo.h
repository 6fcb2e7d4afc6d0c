// A media source over FFmpeg: demultiplexes any container FFmpeg reads and hands out its decoded audio as PCM
// chunks in a target format, on the caller's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "quzo2/audio/CAudioChunk.h"
#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/CAudioStreamInfos.h"
#include "quzo2/common/IAudioSource.h"
#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IMutex.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace quzo2::ffmpeg {

// Only the audio half is built here: a source asked for pictures does not open. AC-3 needs the maker's Dolby
// decoder library, which does not exist on this platform, so AC-3 audio fails to open.
class CFFmpegVideo : public zimra::CObject, public virtual common::IAudioSource {
public:
    CFFmpegVideo(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                 const zimra::IURI& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample,
                 bool bNeedVideo, bool bNeedAudio);
    ~CFFmpegVideo() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    void skipToTime(double fTimestamp) override;
    double getDuration() override;
    int32_t getBufferStatus() override;
    bool isEOF() override;
    void setStartTime(double fStartTime) override;
    double getStartTime() override;
    zimra::P<zimra::IURI> getURI() override;
    bool isLicenceFree() override;
    zimra::String getPluginName() override;

    zimra::P<common::IAudioStreamInfos> getAudioStreamInfos() override;
    void setAudioStream(int32_t nAudioIndex) override;
    zimra::P<audio::IAudioChunk> getNextAudioChunk() override;
    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    int32_t getChannelConfiguration() override;

    // The planar-float to 32-bit conversion of decoded samples: a gentle soft knee, limited to the 32-bit range.
    static int32_t floatSampleToInt32(float x);

private:
    struct SAudioPacketQueueItem {
        double time;
        zimra::P<audio::CAudioChunk> chunk;
    };

    void openAudioDecoder();
    void prepareBuffering();
    void readPacket();
    void decodeAudio(const AVPacket* packet, double packetTime);
    void queueFrame(const AVFrame* frame, double time);
    void fillQueues();
    void clearQueues();
    uint64_t queuedBytes();
    void seekTo(double t);
    void decodeUntil(double t);
    double toSeconds(int64_t value, int streamIndex) const;
    void fail(const char* message);

    static int readCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t seekCallback(void* opaque, int64_t offset, int whence);

    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    bool audioDecoderOpened = false;
    bool opened = false;
    bool bNeedVideo, bNeedAudio;
    int64_t firstAudioTimestamp = -1;
    double containerDuration = -1.0;
    double audioDuration = -1.0;
    double audioStartOffset = 0.0;
    double timeOrigin = -1.0;
    double startTime = 0.0;
    int32_t sampleRate, channelCount, bytesPerSample;
    zimra::P<samplerateconverter::CSampleRateConverter> converter;
    zimra::P<zimra::IURI> uri;
    AVFormatContext* formatContext = nullptr;
    AVCodecContext* audioCodec = nullptr;
    zimra::P<zimra::IMutex> demuxLock, audioQueueLock;
    std::vector<SAudioPacketQueueItem> audioQueue;
    int32_t videoStreamIndex = -1, audioStreamIndex = -1;
    int32_t silenceClock = 0;
    double currentPosition = 0.0;
    uint64_t queueLimit;
    zimra::P<common::CAudioStreamInfos> audioStreams;
    bool audioEnd = false;
    bool decoderDrained = false;
    bool converterFlushed = false;
    double lastAudioTime = 0.0;
    zimra::P<zimra::IInStream> input;
};

}  // namespace quzo2::ffmpeg
