// A media source over FFmpeg: demultiplexes any container FFmpeg reads and hands out its decoded audio as PCM
// chunks in a target format and its decoded video as timed pictures (deinterlaced, turned and scaled on the
// way), on the caller's thread or read ahead by a filler thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "quzo2/audio/CAudioChunk.h"
#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/CAudioStreamInfos.h"
#include "quzo2/common/IAudioSource.h"
#include "quzo2/common/IQUZOPicture.h"
#include "quzo2/common/IVideoSource.h"
#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IMutex.h"
#include "zimra/IThread.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVFilterGraph;
struct AVFilterContext;
struct SwsContext;

namespace quzo2::ffmpeg {

// AC-3 needs the maker's Dolby decoder library, which does not exist on this platform, so AC-3 audio fails to
// open.
class CFFmpegVideo : public zimra::CObject,
                     public virtual common::IVideoSource,
                     public virtual common::IAudioSource {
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

    void setMaxSize(int32_t nWidth, int32_t nHeight) override;
    int32_t getWidth() override;
    int32_t getHeight() override;
    double peekNextPictureTimestamp() override;
    zimra::P<common::IQUZOPicture> getNextPicture() override;
    int32_t getPixelAspectNum() override;
    int32_t getPixelAspectDen() override;
    double getFrameDuration() override;
    // The numerator and the denominator of the video stream's frame rate; 0 without a video stream.
    int32_t getFrameRateNum() override;
    int32_t getFrameRateDen() override;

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
    struct SVideoPacketQueueItem {
        double time;
        zimra::P<common::IQUZOPicture> picture;
    };
    struct SAudioPacketQueueItem {
        double time;
        zimra::P<audio::CAudioChunk> chunk;
    };
    // One filter graph with its source and sink; switched off for good (until close) after any error.
    struct SFilter {
        bool failed = false;
        AVFilterGraph* graph = nullptr;
        AVFilterContext* source = nullptr;
        AVFilterContext* sink = nullptr;
        int width = 0, height = 0, format = -1;
    };
    class CBufferFillerThread;

    void openVideoDecoder();
    void openAudioDecoder();
    void prepareBuffering();
    void resetConverter();
    void stopFiller();
    void readPacket();
    void drainDecoders();
    void decodeVideo(const AVPacket* packet, int64_t packetTimestamp);
    void queueVideoFrame(AVFrame*& frame, int64_t packetTimestamp);
    zimra::P<common::IQUZOPicture> makePicture(const AVFrame* frame, double time);
    void queueSilence(double videoTime);
    AVFrame* runFilter(SFilter& filter, const char* description, AVFrame* frame);
    void freeFilter(SFilter& filter);
    void decodeAudio(const AVPacket* packet, double packetTime);
    void queueFrame(const AVFrame* frame, double time);
    void fillQueues();
    void fillerPass();
    void clearQueues();
    size_t videoItems();
    size_t audioItems();
    uint64_t queuedBytes();
    void seekTo(double t);
    void decodeUntil(double t);
    double audioDurationFromTrack();
    int32_t totalRotation();
    double toSeconds(int64_t value, int streamIndex) const;
    [[noreturn]] void fail(const char* message);
    bool onFillerThread() const;

    static int readCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t seekCallback(void* opaque, int64_t offset, int whence);
    static void fillerEntry(void* filler);

    SFilter deinterlaceFilter, rotationFilter;
    double skipTarget = 0.0;
    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    bool videoDecoderOpened = false;
    bool audioDecoderOpened = false;
    bool opened = false;
    bool bNeedVideo, bNeedAudio;
    int64_t firstVideoTimestamp = -1;
    int64_t firstAudioTimestamp = -1;
    double containerDuration = -1.0;
    double videoDuration = -1.0;
    double audioDuration = -1.0;
    double audioStartOffset = 0.0;
    double timeOrigin = -1.0;
    int32_t displayWidth = 1, displayHeight = 1;
    double startTime = 0.0;
    int32_t sampleRate, channelCount, bytesPerSample;
    zimra::P<samplerateconverter::CSampleRateConverter> converter;
    zimra::P<zimra::IURI> uri;
    SwsContext* scaler = nullptr;
    int32_t scalerFromWidth = 0, scalerFromHeight = 0, scalerFormat = -1, scalerToWidth = 0, scalerToHeight = 0;
    AVFormatContext* formatContext = nullptr;
    AVCodecContext* videoCodec = nullptr;
    AVCodecContext* audioCodec = nullptr;
    zimra::P<zimra::IThread> fillerThread;
    zimra::P<CBufferFillerThread> filler;
    zimra::P<zimra::IMutex> demuxLock, videoQueueLock, audioQueueLock;
    std::vector<SVideoPacketQueueItem> videoQueue;
    std::vector<SAudioPacketQueueItem> audioQueue;
    int32_t videoStreamIndex = -1, audioStreamIndex = -1;
    int32_t silenceClock = 0;
    double currentPosition = 0.0;
    int32_t outputWidth = 0, outputHeight = 0;
    int32_t rotationFromFile = 0;
    bool audioReplacedBySilence = false;
    int32_t maxWidth = -1, maxHeight = -1;
    uint64_t queueLimit;
    zimra::P<common::CAudioStreamInfos> audioStreams;
    // Read by the caller while the filler thread sets them.
    std::atomic<bool> videoEnd{false}, audioEnd{false};
    bool videoDrained = false;
    bool audioDrained = false;
    // The converter holds samples back until it is flushed at the end (read by the filler thread too).
    std::atomic<bool> converterOwes{false};
    double lastAudioTime = 0.0;
    zimra::P<zimra::IInStream> input;
};

}  // namespace quzo2::ffmpeg
