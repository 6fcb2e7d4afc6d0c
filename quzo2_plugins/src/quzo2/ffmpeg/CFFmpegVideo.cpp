// The FFmpeg media source: opening through the framework's streams, codec admission, audio and video decoding
// with the send/receive API, pictures (deinterlacing, turning, scaling), the two queues, the filler thread, and
// positioning.
#include "quzo2/ffmpeg/CFFmpegVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/CRGBPicture.h"
#include "quzo2/common/CYV12Picture.h"
#include "quzo2/common/FormatSupport.h"
#include "quzo2/ffmpeg/FFmpegLock.h"
#include "quzo2/ffmpeg/FFmpegSupport.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CScopedLock.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMutexFactory.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/IStreamManager.h"
#include "zimra/IThreadManager.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/Win32Errors.h"

namespace quzo2::ffmpeg {

using common::CQUZOError;
using common::formatMessage;

namespace {
constexpr int kIOBufferSize = 0x3000;
constexpr int kReadAttempts = 50;
constexpr size_t kMinimumVideoItems = 5;
constexpr size_t kMinimumAudioItems = 10;
constexpr int kFirstTimestampReads = 500;

// Bytes per decoded sample as the queue stores them; 0 for layouts this source does not take.
int decodedBytes(int format) {
    switch (format) {
        case AV_SAMPLE_FMT_U8: return 1;
        case AV_SAMPLE_FMT_S16: return 2;
        case AV_SAMPLE_FMT_S32: return 4;
        case AV_SAMPLE_FMT_FLTP: return 4;
        default: return 0;
    }
}

// The same, as the decoder's log line and first converter see it.
int reportedBytes(int format) {
    int bytes = decodedBytes(format);
    return bytes ? bytes : 2;
}

struct IOContextDeleter {
    void operator()(AVIOContext* io) const {
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

int64_t packetTimestamp(const AVPacket* packet) {
    return packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts != AV_NOPTS_VALUE ? packet->pts : -1;
}

// Quarter turns clockwise from the stream's "rotate" tag, or from its display matrix, where FFmpeg 5 keeps it.
int32_t rotationOfStream(const AVStream* stream) {
    if (const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "rotate", nullptr, AV_DICT_IGNORE_SUFFIX)) {
        const std::string value = tag->value;
        return value == "90" ? 1 : value == "180" ? 2 : value == "270" ? 3 : 0;
    }
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t)) return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(counterClockwise)) return 0;
    const long degrees = ((std::lround(-counterClockwise) % 360) + 360) % 360;
    return degrees == 90 ? 1 : degrees == 180 ? 2 : degrees == 270 ? 3 : 0;
}

// The frame's presentation time in stream units; decoders reorder frames, so the packet's time belongs to
// another frame.
int64_t frameTimestamp(const AVFrame* frame, int64_t fallback) {
    if (frame->pts != AV_NOPTS_VALUE) return frame->pts;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) return frame->best_effort_timestamp;
    return fallback;
}
}  // namespace

// The read-ahead thread's state: its source and its stop flag.
class CFFmpegVideo::CBufferFillerThread : public zimra::CObject {
public:
    explicit CBufferFillerThread(CFFmpegVideo* source) : source(source) {}
    CFFmpegVideo* source;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> threadId{0};
};

CFFmpegVideo::CFFmpegVideo(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                           const zimra::IURI& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample,
                           bool bNeedVideo, bool bNeedAudio)
    : context(context),
      pluginName(pluginName),
      bNeedVideo(bNeedVideo),
      bNeedAudio(bNeedAudio),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample),
      uri(zimra::create<zimra::CURI>(uri.toString())),
      demuxLock(zimra::createMutex()),
      videoQueueLock(zimra::createMutex()),
      audioQueueLock(zimra::createMutex()),
      queueLimit(context && context->getThirdSwitch() ? 314572800u : 5242880u) {}

CFFmpegVideo::~CFFmpegVideo() {
    try {
        close();
    } catch (const std::exception&) {
    }
}

int32_t CFFmpegVideo::floatSampleToInt32(float x) {
    const double curved = (double(x) - std::pow(double(0.3f * x), 3.0)) * 1.9e9;
    // Samples beyond full scale would overflow the 32-bit range.
    if (!(curved == curved)) return 0;
    if (curved >= 2147483647.0) return 2147483647;
    if (curved <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(curved);
}

bool CFFmpegVideo::onFillerThread() const {
    return filler && filler->threadId != 0 &&
           filler->threadId == zimra::CGlobalObjFactory::get<zimra::IThreadManager>()->getCurrentThreadId();
}

void CFFmpegVideo::fail(const char* message) {
    // The filler thread cannot close the source it runs for: it ends the streams, and its caller learns the
    // failure from them.
    if (!onFillerThread()) close();
    throw CQUZOError(zimra::String(message));
}

int CFFmpegVideo::readCallback(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<CFFmpegVideo*>(opaque);
    try {
        const int32_t n = self->input->read(buffer, size);
        if (n < 0) return AVERROR(EIO);
        return n == 0 ? AVERROR_EOF : n;
    } catch (...) {
        // No exception may cross FFmpeg's C frames.
        return AVERROR(EIO);
    }
}

int64_t CFFmpegVideo::seekCallback(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<CFFmpegVideo*>(opaque);
    try {
        auto* seekable = zimra::cast<zimra::ISeekableInStream>(self->input.get());
        if (!seekable) return AVERROR(ENOSYS);
        const int64_t size = seekable->getSize();
        if (whence & AVSEEK_SIZE) return size;
        int64_t target;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: target = offset; break;
            case SEEK_CUR: target = seekable->getPosition() + offset; break;
            case SEEK_END: target = size + offset; break;
            default: return AVERROR(EINVAL);
        }
        if (target < 0) return AVERROR(EINVAL);
        seekable->seek(target);
        return seekable->getPosition();
    } catch (...) {
        return AVERROR(EIO);
    }
}

bool CFFmpegVideo::isOpened() { return opened; }

void CFFmpegVideo::open() {
    if (opened) return;
    audioEnd = false;
    videoEnd = false;
    audioDrained = videoDrained = false;
    const zimra::String uriText = uri->toString();
    common::logFormat(*context, common::ILogManager::kInfo, formatMessage("CFFmpegVideo: trying to open %s", uriText));
    input = zimra::CGlobalObjFactory::get<zimra::IStreamManager>()->createSeekableInStream(*uri, 0);
    formatContext = avformat_alloc_context();
    if (!formatContext) fail("could not create ffmpeg AVFormatContext");
    auto* buffer = static_cast<unsigned char*>(av_mallocz(kIOBufferSize));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, kIOBufferSize, 0, this, &readCallback, nullptr, &seekCallback)
                             : nullptr;
    if (!io) {
        av_free(buffer);
        fail("could not create ffmpeg AVFormatContext");
    }
    io->seekable = AVIO_SEEKABLE_NORMAL;
    formatContext->pb = io;
    formatContext->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    for (const char* key : {"max_analyze_duration", "analyzeduration", "probesize"}) {
        const int result = av_dict_set(&options, key, "200000000", 0);
        if (result < 0) {
            av_dict_free(&options);
            const zimra::String text =
                formatMessage("av_dict_set failed, could not set probesize. resultcode: %d", result);
            close();
            throw CQUZOError(text);
        }
    }
    const int openResult = avformat_open_input(&formatContext, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (openResult != 0) {
        // FFmpeg freed the format context but not our I/O context.
        IOContextDeleter()(io);
        formatContext = nullptr;
        fail("avformat_open_input failed");
    }
    if (avformat_find_stream_info(formatContext, nullptr) < 0) fail("av_find_stream_info failed");
    if (formatContext->duration != AV_NOPTS_VALUE) containerDuration = double(formatContext->duration) / 1000000.0;

    const bool transportStream = uri->isExtension(zimra::String(u".ts"));
    for (unsigned i = 0; i < formatContext->nb_streams; ++i) {
        const AVCodecParameters* par = formatContext->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && par->codec_id != AV_CODEC_ID_MJPEG && videoStreamIndex < 0)
            videoStreamIndex = int32_t(i);
    }
    for (unsigned i = 0; i < formatContext->nb_streams && videoStreamIndex < 0; ++i)
        if (formatContext->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) videoStreamIndex = int32_t(i);
    if (videoStreamIndex < 0 && bNeedVideo) fail("could not open video file with (videotrack not found) irr_ffmpeg plugin");
    for (unsigned i = 0; i < formatContext->nb_streams && audioStreamIndex < 0; ++i) {
        const AVCodecParameters* par = formatContext->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (transportStream && par->codec_id != AV_CODEC_ID_MP2 && par->codec_id != AV_CODEC_ID_AC3 &&
            par->codec_id != AV_CODEC_ID_AAC && par->codec_id != AV_CODEC_ID_AAC_LATM)
            continue;
        audioStreamIndex = int32_t(i);
    }
    const int64_t features = context->getFeatureMask();
    for (int32_t index : {videoStreamIndex, audioStreamIndex})
        if (index >= 0 && !isCodecSupported(features, formatContext->streams[index]->codecpar->codec_id))
            fail("codec in file not supported");
    if (videoStreamIndex >= 0) rotationFromFile = rotationOfStream(formatContext->streams[videoStreamIndex]);
    openVideoDecoder();
    openAudioDecoder();
    common::logFormat(*context, common::ILogManager::kInfo,
                      formatMessage("CFFmpegVideo: successfully opened %s", uriText));
    if (!bNeedVideo) {
        displayWidth = 0;
        displayHeight = 1;
    } else {
        const AVRational sar = videoCodec->sample_aspect_ratio;
        double r = sar.num > 0 && sar.den > 0 ? double(sar.num) / sar.den : 1.0;
        if (std::fabs(r) < 0.01) r = 1.0;
        if (sar.num > sar.den) {
            displayWidth = int32_t(videoCodec->width * r + 0.5);
            displayHeight = videoCodec->height;
        } else {
            displayWidth = videoCodec->width;
            displayHeight = int32_t(videoCodec->height / r + 0.5);
        }
    }
    opened = true;
    prepareBuffering();
    if (startTime > 0) skipToTime(0.0);
}

void CFFmpegVideo::openVideoDecoder() {
    if (videoDecoderOpened || !bNeedVideo) return;
    if (!formatContext || videoStreamIndex < 0) fail("CFFmpegVideo: Invalid Format context - closing...");
    AVStream* stream = formatContext->streams[videoStreamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) fail("CFFmpegVideo: Could not find video codec");
    videoCodec = avcodec_alloc_context3(codec);
    if (!videoCodec || avcodec_parameters_to_context(videoCodec, stream->codecpar) < 0)
        fail("CFFmpegVideo: Could not open video codec");
    videoCodec->thread_count = 2;
    videoCodec->pkt_timebase = stream->time_base;
    int result;
    {
        zimra::CScopedLock lock(getFFmpegLock());
        result = avcodec_open2(videoCodec, codec, nullptr);
    }
    // A picture without a size, or one whose pixels do not fit a memory block, cannot be handed out.
    const int64_t pixels = int64_t(videoCodec->width) * videoCodec->height;
    if (result < 0 || videoCodec->width <= 0 || videoCodec->height <= 0 || pixels * 4 > INT32_MAX)
        fail("CFFmpegVideo: Could not open video codec");
    const zimra::String uriText = uri->toString();
    if (stream->duration != AV_NOPTS_VALUE) {
        videoDuration = toSeconds(stream->duration, videoStreamIndex);
    } else {
        common::logFormat(*context, common::ILogManager::kWarning,
                          formatMessage("CFFmpegVideo: duration of stream %s could not be estimated", uriText));
        if (!bNeedAudio) {
            common::logFormat(
                *context, common::ILogManager::kWarning,
                formatMessage("CFFmpegVideo: trying to get the videoduration out of the audiotrack for %s", uriText));
            videoDuration = audioDurationFromTrack();
        }
    }
    if (videoDuration < 0) videoDuration = containerDuration;
    int32_t width = videoCodec->width, height = videoCodec->height;
    if (maxWidth > 0 || maxHeight > 0) {
        const double aspect = double(width) / height;
        if (maxWidth > 0 && maxWidth < width) {
            width = maxWidth;
            height = int32_t(maxWidth / aspect);
        }
        if (maxHeight > 0 && maxHeight < height) {
            height = maxHeight;
            width = int32_t(maxHeight * aspect);
        }
        width = std::max(2, width / 2 * 2);
        height = std::max(2, height / 2 * 2);
    }
    outputWidth = width;
    outputHeight = height;
    common::logFormat(*context, common::ILogManager::kInfo,
                      formatMessage("CFFmpegVideo: video infos for %s\n\tsize: %dx%d\n\tframerate: %d/%d\n\tduration: "
                                    "%2.2f",
                                    uriText, videoCodec->width, videoCodec->height, stream->time_base.num,
                                    stream->time_base.den, videoDuration));
    videoDecoderOpened = true;
}

double CFFmpegVideo::audioDurationFromTrack() {
    if (audioDecoderOpened || audioStreamIndex < 0) return -1.0;
    AVStream* stream = formatContext->streams[audioStreamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return -1.0;
    AVCodecContext* probe = avcodec_alloc_context3(codec);
    if (!probe) return -1.0;
    int result = avcodec_parameters_to_context(probe, stream->codecpar);
    {
        zimra::CScopedLock lock(getFFmpegLock());
        if (result >= 0) result = avcodec_open2(probe, codec, nullptr);
        avcodec_free_context(&probe);
    }
    if (result < 0 || stream->duration == AV_NOPTS_VALUE) return -1.0;
    return toSeconds(stream->duration, audioStreamIndex);
}

void CFFmpegVideo::openAudioDecoder() {
    if (audioDecoderOpened || !bNeedAudio) return;
    if (audioStreamIndex < 0) {
        silenceClock = 0;
        audioDecoderOpened = true;
        return;
    }
    AVStream* stream = formatContext->streams[audioStreamIndex];
    if (stream->codecpar->codec_id == AV_CODEC_ID_AC3)
        fail("CFFmpegVideo: Could not find audio codec for dd decoding");
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) fail("CFFmpegVideo: Could not find audio codec");
    audioCodec = avcodec_alloc_context3(codec);
    if (!audioCodec || avcodec_parameters_to_context(audioCodec, stream->codecpar) < 0)
        fail("CFFmpegVideo: Could not open audio codec");
    audioCodec->request_sample_fmt = AV_SAMPLE_FMT_S16;
    audioCodec->pkt_timebase = stream->time_base;
    int result;
    {
        zimra::CScopedLock lock(getFFmpegLock());
        result = avcodec_open2(audioCodec, codec, nullptr);
    }
    // A damaged header can leave the decoder without a rate or channels, which no converter can take.
    if (result < 0 || audioCodec->sample_rate <= 0 || audioCodec->ch_layout.nb_channels <= 0)
        fail("CFFmpegVideo: Could not open audio codec");
    audioDuration = stream->duration != AV_NOPTS_VALUE ? toSeconds(stream->duration, audioStreamIndex)
                                                       : containerDuration;
    if (!bNeedVideo || !(videoDuration > 0) || audioDuration / videoDuration >= 0.8) {
        const int sourceChannels = audioCodec->ch_layout.nb_channels;
        common::logFormat(
            *context, common::ILogManager::kInfo,
            formatMessage("CFFmpegVideo: audio infos for %s (rate/channel/bytes): src (%d/%d/%d) dest (%d/%d/%d)",
                          uri->toString(), audioCodec->sample_rate, sourceChannels,
                          reportedBytes(audioCodec->sample_fmt), sampleRate, channelCount, bytesPerSample));
    } else {
        // Audio much shorter than the pictures is not used: silence stands in for it, as long as the video.
        audioReplacedBySilence = true;
        audioDuration = videoDuration;
    }
    audioDecoderOpened = true;
}

void CFFmpegVideo::prepareBuffering() {
    stopFiller();
    clearQueues();
    resetConverter();
    if (context->getThirdSwitch()) {
        filler = zimra::create<CBufferFillerThread>(this);
        zimra::ThreadFunction function;
        function.keepAlive = zimra::PFrail<zimra::IBase>(filler.get(), true);
        function.entry = &CFFmpegVideo::fillerEntry;
        function.context = filler.get();
        fillerThread = zimra::CGlobalObjFactory::get<zimra::IThreadManager>()->createThread(function);
    }
}

void CFFmpegVideo::resetConverter() {
    converter = nullptr;
    // Silence that stands in for the audio is made in the target format already.
    if (bNeedAudio && audioStreamIndex >= 0 && audioCodec && !audioReplacedBySilence &&
        decodedBytes(audioCodec->sample_fmt) > 0)
        converter = zimra::create<samplerateconverter::CSampleRateConverter>(
            audioCodec->sample_rate, audioCodec->ch_layout.nb_channels, decodedBytes(audioCodec->sample_fmt),
            sampleRate, channelCount, bytesPerSample, context->getMemoryManager());
    converterOwes = bool(converter);
}

void CFFmpegVideo::stopFiller() {
    if (!filler) return;
    filler->stop = true;
    if (fillerThread) fillerThread->join(0);
    fillerThread = nullptr;
    filler = nullptr;
    clearQueues();
}

void CFFmpegVideo::fillerEntry(void* context) {
    auto* self = static_cast<CBufferFillerThread*>(context);
    self->threadId = zimra::CGlobalObjFactory::get<zimra::IThreadManager>()->getCurrentThreadId();
    while (!self->stop) {
        zimra::CGlobalObjFactory::get<zimra::IThreadManager>()->sleep(75);
        if (self->stop) break;
        try {
            self->source->fillerPass();
        } catch (...) {
            // A file that fails while being read ahead ends here; the reader sees its end.
            self->source->videoEnd = true;
            self->source->audioEnd = true;
        }
    }
}

void CFFmpegVideo::fillerPass() {
    if ((bNeedVideo && !videoDecoderOpened) || (bNeedAudio && !audioDecoderOpened) || isEOF()) return;
    if (queuedBytes() > queueLimit && videoItems() > 0 && audioItems() > 0) return;
    fillQueues();
}

double CFFmpegVideo::toSeconds(int64_t value, int streamIndex) const {
    return double(av_rescale_q(value, formatContext->streams[streamIndex]->time_base, AV_TIME_BASE_Q)) / 1000000.0;
}

int32_t CFFmpegVideo::totalRotation() {
    return ((IVideoSource::getRotation() + rotationFromFile) % 4 + 4) % 4;
}

void CFFmpegVideo::freeFilter(SFilter& filter) {
    avfilter_graph_free(&filter.graph);
    filter.source = filter.sink = nullptr;
    filter.failed = false;
}

AVFrame* CFFmpegVideo::runFilter(SFilter& filter, const char* description, AVFrame* frame) {
    if (filter.failed) return frame;
    // Filters are not rebuilt for frames whose size or layout changed mid-stream: such frames pass unfiltered.
    if (filter.graph && (frame->width != filter.width || frame->height != filter.height || frame->format != filter.format)) {
        filter.failed = true;
        return frame;
    }
    const AVStream* stream = formatContext->streams[videoStreamIndex];
    if (!filter.graph) {
        bool built = false;
        filter.graph = avfilter_graph_alloc();
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        if (filter.graph && outputs && inputs) {
            const AVRational sar = videoCodec->sample_aspect_ratio;
            // The stream's time base: a decoder's own is not set, and the filter keeps time stamps in it.
            const std::string arguments =
                "video_size=" + std::to_string(frame->width) + "x" + std::to_string(frame->height) +
                ":pix_fmt=" + std::to_string(frame->format) + ":time_base=" + std::to_string(stream->time_base.num) +
                "/" + std::to_string(stream->time_base.den) + ":pixel_aspect=" +
                std::to_string(sar.num > 0 && sar.den > 0 ? sar.num : 1) + "/" +
                std::to_string(sar.num > 0 && sar.den > 0 ? sar.den : 1);
            const enum AVPixelFormat formats[] = {AVPixelFormat(frame->format), AV_PIX_FMT_NONE};
            built = avfilter_graph_create_filter(&filter.source, avfilter_get_by_name("buffer"), "in",
                                                 arguments.c_str(), nullptr, filter.graph) >= 0 &&
                    avfilter_graph_create_filter(&filter.sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                                 nullptr, filter.graph) >= 0 &&
                    av_opt_set_int_list(filter.sink, "pix_fmts", formats, AV_PIX_FMT_NONE,
                                        AV_OPT_SEARCH_CHILDREN) >= 0;
            if (built) {
                outputs->name = av_strdup("in");
                outputs->filter_ctx = filter.source;
                inputs->name = av_strdup("out");
                inputs->filter_ctx = filter.sink;
                built = outputs->name && inputs->name &&
                        avfilter_graph_parse_ptr(filter.graph, description, &inputs, &outputs, nullptr) >= 0 &&
                        avfilter_graph_config(filter.graph, nullptr) >= 0;
            }
        }
        avfilter_inout_free(&outputs);
        avfilter_inout_free(&inputs);
        if (!built) {
            avfilter_graph_free(&filter.graph);
            filter.source = filter.sink = nullptr;
            filter.failed = true;
            return frame;
        }
        filter.width = frame->width;
        filter.height = frame->height;
        filter.format = frame->format;
    }
    if (av_buffersrc_write_frame(filter.source, frame) < 0) {
        filter.failed = true;
        return frame;
    }
    // The filter may hold the frame back (deinterlacing looks one frame ahead): an empty frame then stands in.
    av_frame_unref(frame);
    if (av_buffersink_get_frame(filter.sink, frame) < 0) {
        av_frame_unref(frame);
    } else if (frame->pts != AV_NOPTS_VALUE) {
        // Filters may count time in units of their own (the deinterlacer halves them).
        frame->pts = av_rescale_q(frame->pts, av_buffersink_get_time_base(filter.sink), stream->time_base);
    }
    return frame;
}

void CFFmpegVideo::decodeVideo(const AVPacket* packet, int64_t packetTime) {
    if (avcodec_send_packet(videoCodec, packet) < 0 && packet) return;  // a packet that does not decode is skipped
    AVFrame* frame = av_frame_alloc();
    if (!frame) throw std::bad_alloc();
    try {
        while (avcodec_receive_frame(videoCodec, frame) == 0) {
            if (firstVideoTimestamp < 0) firstVideoTimestamp = packetTime;
            queueVideoFrame(frame, packetTime);
            av_frame_unref(frame);
        }
    } catch (...) {
        av_frame_free(&frame);
        throw;
    }
    av_frame_free(&frame);
}

void CFFmpegVideo::queueVideoFrame(AVFrame*& frame, int64_t packetTime) {
    const AVStream* stream = formatContext->streams[videoStreamIndex];
    const int64_t origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    auto timeOf = [&](const AVFrame* f) {
        return double(frameTimestamp(f, packetTime) - origin) * stream->time_base.num / stream->time_base.den -
               startTime;
    };
    if (skipTarget != 0.0 && timeOf(frame) < skipTarget) return;
    if (frame->interlaced_frame) frame = runFilter(deinterlaceFilter, "yadif=0:-1:0", frame);
    const int32_t rotation = totalRotation();
    if (rotation != 0 && frame->data[0]) {
        // The direction is fixed when the graph is built.
        static const char* const turns[] = {"", "transpose=dir=clock", "transpose=dir=clock,transpose=dir=clock",
                                            "transpose=dir=cclock"};
        frame = runFilter(rotationFilter, turns[rotation], frame);
    }
    if (!frame->data[0]) return;
    const double t = timeOf(frame);
    double itemTime = t;
    if (audioStartOffset < 0 && timeOrigin < 0) timeOrigin = t + startTime;
    if (timeOrigin >= 0) itemTime -= timeOrigin;
    zimra::P<common::IQUZOPicture> picture = makePicture(frame, itemTime);
    if (!picture) return;
    if (!videoEnd) {
        {
            zimra::CScopedLock lock(videoQueueLock);
            videoQueue.push_back({itemTime, picture});
        }
        if (audioReplacedBySilence) queueSilence(itemTime);
    }
    if (itemTime >= getDuration()) videoEnd = true;
}

zimra::P<common::IQUZOPicture> CFFmpegVideo::makePicture(const AVFrame* frame, double time) {
    const bool turned = totalRotation() % 2 == 1;
    const int32_t w = turned ? outputHeight : outputWidth, h = turned ? outputWidth : outputHeight;
    const zimra::P<zimra::IMemoryManager> memory = context->getMemoryManager();
    // Planes are copied as they are only when they have exactly the picture's layout.
    if (frame->format == AV_PIX_FMT_YUV420P && videoCodec->width == outputWidth &&
        videoCodec->height == outputHeight && frame->width == w && frame->height == h && w % 2 == 0 && h % 2 == 0) {
        const int32_t size = w * h * 3 / 2;
        zimra::P<zimra::IMemoryBlock> block = memory->createMemoryBlock(size);
        block->setSize(size);
        uint8_t* out = block->getData();
        for (int32_t r = 0; r < h; ++r) std::memcpy(out + int64_t(r) * w, frame->data[0] + int64_t(r) * frame->linesize[0], size_t(w));
        out += int64_t(w) * h;
        for (int plane : {2, 1}) {
            for (int32_t r = 0; r < h / 2; ++r)
                std::memcpy(out + int64_t(r) * (w / 2), frame->data[plane] + int64_t(r) * frame->linesize[plane],
                            size_t(w / 2));
            out += int64_t(w / 2) * (h / 2);
        }
        return zimra::create<common::CYV12Picture>(memory, time, block, w, h, false);
    }
    if (!scaler || scalerFromWidth != frame->width || scalerFromHeight != frame->height ||
        scalerFormat != frame->format || scalerToWidth != w || scalerToHeight != h) {
        sws_freeContext(scaler);
        scaler = nullptr;
        if (frame->width > 0 && frame->height > 0 && sws_isSupportedInput(AVPixelFormat(frame->format)))
            scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), w, h,
                                    AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) fail("CFFmpegVideo: could not allocate SWScontext");
        scalerFromWidth = frame->width;
        scalerFromHeight = frame->height;
        scalerFormat = frame->format;
        scalerToWidth = w;
        scalerToHeight = h;
    }
    const int32_t size = w * h * 4;
    zimra::P<zimra::IMemoryBlock> block = memory->createMemoryBlock(size);
    block->setSize(size);
    uint8_t* planes[4] = {block->getData(), nullptr, nullptr, nullptr};
    const int strides[4] = {w * 4, 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0) return nullptr;
    return zimra::create<common::CRGBPicture>(memory, time, block, w, h, false);
}

void CFFmpegVideo::queueSilence(double videoTime) {
    // Four frame durations a chunk; a damaged frame rate could ask for hours of silence, so at most a second.
    const double step = std::min(4 * getFrameDuration(), 1.0);
    if (!(step > 0)) return;
    const int32_t frameBytes = channelCount * bytesPerSample;
    if (frameBytes <= 0) return;
    const int32_t size = int32_t(double(sampleRate) * frameBytes * step) / frameBytes * frameBytes;
    if (size <= 0) return;
    zimra::CScopedLock lock(audioQueueLock);
    double next = audioQueue.empty() ? videoTime : audioQueue.back().time + step;
    while (audioQueue.size() < 30) {
        zimra::P<zimra::IMemoryBlock> block = context->getMemoryManager()->createMemoryBlock(size);
        block->setSize(size);
        std::memset(block->getData(), 0, size_t(size));
        audioQueue.push_back({next, zimra::create<audio::CAudioChunk>(next, block)});
        next += step;
    }
}

void CFFmpegVideo::queueFrame(const AVFrame* frame, double time) {
    const int bytes = decodedBytes(frame->format);
    const int channels = frame->ch_layout.nb_channels;
    const int64_t size64 = int64_t(bytes) * frame->nb_samples * channels;
    if (bytes == 0 || size64 <= 0 || size64 > (1 << 30)) return;
    // Frames whose layout changed mid-stream (damaged files) do not fit the converter made at opening.
    if (channels != audioCodec->ch_layout.nb_channels || frame->sample_rate != audioCodec->sample_rate ||
        frame->format != audioCodec->sample_fmt)
        return;
    const int32_t size = int32_t(size64);
    // The block is as large as this frame's samples, whatever a packet decodes to.
    zimra::P<zimra::IMemoryBlock> block = context->getMemoryManager()->createMemoryBlock(size);
    uint8_t* out = block->getData();
    if (frame->format == AV_SAMPLE_FMT_FLTP) {
        auto* samples = reinterpret_cast<int32_t*>(out);
        for (int s = 0; s < frame->nb_samples; ++s)
            for (int c = 0; c < channels; ++c)
                samples[size_t(s) * size_t(channels) + size_t(c)] =
                    floatSampleToInt32(reinterpret_cast<const float*>(frame->extended_data[c])[s]);
    } else {
        std::memcpy(out, frame->data[0], size_t(size));
    }
    if (block->getSize() != size) block->setSize(size);
    const double itemTime = time + audioStartOffset - (timeOrigin >= 0 ? timeOrigin : 0.0);
    // The first frame of a stream sits at exactly 0.0; only what lies before the start is not audio to play.
    if (itemTime < 0.0) return;
    zimra::CScopedLock lock(audioQueueLock);
    audioQueue.push_back({itemTime, zimra::create<audio::CAudioChunk>(itemTime, block)});
}

void CFFmpegVideo::decodeAudio(const AVPacket* packet, double packetTime) {
    if (avcodec_send_packet(audioCodec, packet) < 0 && packet) return;  // a packet that does not decode is skipped
    AVFrame* frame = av_frame_alloc();
    if (!frame) throw std::bad_alloc();
    double time = packetTime;
    // One packet may give several frames; each follows the previous one on the time line.
    while (avcodec_receive_frame(audioCodec, frame) == 0) {
        try {
            queueFrame(frame, time);
        } catch (...) {
            av_frame_free(&frame);
            throw;
        }
        if (frame->sample_rate > 0) time += double(frame->nb_samples) / frame->sample_rate;
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
}

void CFFmpegVideo::drainDecoders() {
    // The decoders may still hold frames: they belong to the file's end.
    if (videoCodec && bNeedVideo && !videoDrained) {
        videoDrained = true;
        decodeVideo(nullptr, -1);
    }
    if (audioCodec && bNeedAudio && !audioReplacedBySilence && !audioDrained) {
        audioDrained = true;
        decodeAudio(nullptr, lastAudioTime);
    }
}

void CFFmpegVideo::readPacket() {
    AVPacket* packet = av_packet_alloc();
    if (!packet) throw std::bad_alloc();
    int result = -1;
    for (int attempt = 0; attempt < kReadAttempts && result < 0; ++attempt) result = av_read_frame(formatContext, packet);
    if (result < 0) {
        av_packet_free(&packet);
        drainDecoders();
        videoEnd = true;
        audioEnd = true;
        return;
    }
    try {
        const int64_t ts = packetTimestamp(packet);
        if (bNeedVideo && videoCodec && packet->stream_index == videoStreamIndex) {
            decodeVideo(packet, ts);
        } else if (bNeedAudio && audioCodec && !audioReplacedBySilence && packet->stream_index == audioStreamIndex) {
            AVStream* stream = formatContext->streams[audioStreamIndex];
            if (firstAudioTimestamp < 0 && videoStreamIndex >= 0) {
                AVStream* video = formatContext->streams[videoStreamIndex];
                if (stream->start_time != AV_NOPTS_VALUE && video->start_time != AV_NOPTS_VALUE) {
                    const double d = toSeconds(stream->start_time, audioStreamIndex) -
                                     toSeconds(video->start_time, videoStreamIndex);
                    if (d <= 0) audioStartOffset = d;
                    if (d > 0 && d < 20.0) {
                        audioStartOffset = d;
                        const int sourceChannels = audioCodec->ch_layout.nb_channels;
                        const int bytes = std::max(1, decodedBytes(audioCodec->sample_fmt));
                        const int32_t silence = std::max<int32_t>(
                            bytes * sourceChannels, int32_t(audioCodec->sample_rate * d * sourceChannels * bytes) /
                                                        (bytes * sourceChannels) * (bytes * sourceChannels));
                        auto block = context->getMemoryManager()->createMemoryBlock(silence);
                        block->setSize(silence);
                        std::memset(block->getData(), 0, size_t(silence));
                        zimra::CScopedLock lock(audioQueueLock);
                        audioQueue.push_back({0.0, zimra::create<audio::CAudioChunk>(0.0, block)});
                    }
                }
                firstAudioTimestamp = ts;
            }
            const int64_t rel =
                stream->start_time != AV_NOPTS_VALUE && stream->start_time <= ts ? ts - stream->start_time : ts;
            const double t = toSeconds(rel, audioStreamIndex) - startTime;
            lastAudioTime = t;
            decodeAudio(packet, t);
        }
    } catch (...) {
        av_packet_free(&packet);
        throw;
    }
    av_packet_free(&packet);
}

size_t CFFmpegVideo::videoItems() {
    zimra::CScopedLock lock(videoQueueLock);
    return videoQueue.size();
}

size_t CFFmpegVideo::audioItems() {
    zimra::CScopedLock lock(audioQueueLock);
    return audioQueue.size();
}

uint64_t CFFmpegVideo::queuedBytes() {
    uint64_t total = 0;
    {
        zimra::CScopedLock lock(videoQueueLock);
        for (const auto& item : videoQueue)
            total += uint64_t(item.picture->getWidth()) * uint64_t(item.picture->getHeight()) * 4;
    }
    zimra::CScopedLock lock(audioQueueLock);
    for (const auto& item : audioQueue) total += uint64_t(item.chunk->getSize());
    return total;
}

void CFFmpegVideo::fillQueues() {
    if ((bNeedVideo && !videoDecoderOpened) || (bNeedAudio && !audioDecoderOpened) || isEOF()) return;
    const bool audioStream = bNeedAudio && audioStreamIndex >= 0;
    if (!(queuedBytes() <= queueLimit || videoItems() == 0 || audioItems() == 0)) return;
    while ((bNeedVideo && !videoEnd) || (audioStream && !audioEnd)) {
        if (queuedBytes() >= queueLimit && (!bNeedVideo || videoItems() >= kMinimumVideoItems) &&
            (!audioStream || audioItems() >= kMinimumAudioItems))
            break;
        if (filler && filler->stop) break;
        zimra::CScopedLock lock(demuxLock);
        readPacket();
    }
}

void CFFmpegVideo::clearQueues() {
    {
        zimra::CScopedLock lock(videoQueueLock);
        videoQueue.clear();
    }
    zimra::CScopedLock lock(audioQueueLock);
    audioQueue.clear();
}

zimra::P<audio::IAudioChunk> CFFmpegVideo::getNextAudioChunk() {
    if (!bNeedAudio) throw CQUZOError(zimra::String("CFFmpegVideo::getNextAudioChunk called, but bNeedAudio is false."));
    if (!opened) throw CQUZOError(zimra::String("CFFmpegVideo::getNextAudioChunk called on a closed source."));
    openVideoDecoder();
    openAudioDecoder();
    if (audioStreamIndex < 0) {
        const double duration = getDuration();
        if (duration > 0 && silenceClock >= duration) return nullptr;
        const int32_t size = sampleRate * channelCount * bytesPerSample;
        auto block = context->getMemoryManager()->createMemoryBlock(size);
        block->setSize(size);
        std::memset(block->getData(), 0, size_t(size));
        return zimra::create<audio::CAudioChunk>(double(silenceClock++), block);
    }
    if (filler) {
        while (audioItems() == 0) {
            if (videoEnd || audioEnd) break;
            zimra::posix::debugOutput(zimra::String(u"waiting for audio\n"));
            zimra::CGlobalObjFactory::get<zimra::IThreadManager>()->sleep(10);
        }
    } else {
        fillQueues();
    }
    SAudioPacketQueueItem item;
    {
        zimra::CScopedLock lock(audioQueueLock);
        if (audioQueue.empty()) {
            if (!audioEnd && !videoEnd) return nullptr;
            // The converter owes the samples its filter still holds.
            if (converter && converterOwes && audioEnd) {
                converterOwes = false;
                return converter->flush();
            }
            return nullptr;
        }
        item = audioQueue.front();
        audioQueue.erase(audioQueue.begin());
    }
    if (!converter) return item.chunk;
    if (!converter->hasStartTime()) converter->setStartTime(item.chunk->getTimestamp());
    return converter->convert(item.chunk, -1);
}

zimra::P<common::IQUZOPicture> CFFmpegVideo::getNextPicture() {
    if (!bNeedVideo) throw CQUZOError(zimra::String("CFFmpegVideo::getNextPicture called, but bNeedVideo is false."));
    if (!opened) throw CQUZOError(zimra::String("CFFmpegVideo::getNextPicture called on a closed source."));
    openVideoDecoder();
    openAudioDecoder();
    if (filler) {
        while (videoItems() == 0) {
            if (videoEnd || audioEnd) break;
            zimra::posix::debugOutput(zimra::String(u"waiting for video\n"));
            zimra::CGlobalObjFactory::get<zimra::IThreadManager>()->sleep(10);
        }
    } else {
        fillQueues();
    }
    zimra::CScopedLock lock(videoQueueLock);
    if (videoQueue.empty()) return nullptr;
    SVideoPacketQueueItem item = videoQueue.front();
    videoQueue.erase(videoQueue.begin());
    currentPosition = item.time;
    return item.picture;
}

double CFFmpegVideo::peekNextPictureTimestamp() {
    if (!bNeedVideo)
        throw CQUZOError(zimra::String("CFFmpegVideo::peekNextPictureTimestamp called, but bNeedVideo is false."));
    if (filler) {
        while (videoItems() == 0) {
            if (videoEnd) return videoDuration;
            zimra::CGlobalObjFactory::get<zimra::IThreadManager>()->sleep(10);
            zimra::posix::debugOutput(zimra::String(u"waiting for video\n"));
        }
    } else if (opened && videoItems() == 0) {
        // Nothing else fills the queue on this thread.
        fillQueues();
    }
    zimra::CScopedLock lock(videoQueueLock);
    return videoQueue.empty() ? videoDuration : videoQueue.front().time;
}

bool CFFmpegVideo::isEOF() {
    if (bNeedVideo && videoEnd && videoItems() == 0) return true;
    if (!bNeedAudio) return false;
    if (audioStreamIndex < 0) {
        if (bNeedVideo) return false;
        const double duration = getDuration();
        return duration > 0 && silenceClock >= duration;
    }
    zimra::CScopedLock lock(audioQueueLock);
    return audioEnd && audioQueue.empty() && !converterOwes;
}

int32_t CFFmpegVideo::getBufferStatus() {
    if (!filler || isEOF()) return 100;
    const double filled = double(queuedBytes()) / double(queueLimit) * 100.0;
    return filled >= 100.0 ? 100 : int32_t(filled);
}

double CFFmpegVideo::getDuration() {
    if (opened) {
        openVideoDecoder();
        openAudioDecoder();
    }
    double duration = -1.0;
    if (bNeedVideo && videoDuration > 0) duration = videoDuration;
    if (bNeedAudio && audioDuration > 0 && (duration < 0 || audioDuration < duration)) duration = audioDuration;
    if (duration > 0) return std::min(duration, 99999999.0);
    return containerDuration > 0 ? containerDuration : -1.0;
}

void CFFmpegVideo::seekTo(double t) {
    const bool backward = currentPosition > t;
    const int64_t target = static_cast<int64_t>((t + startTime - 10.0) * 1000000.0);
    // Landing at or before the target is all that matters: decoding forward drops what lies before it.
    const int flags = backward ? AVSEEK_FLAG_BACKWARD : 0;
    auto seekStream = [&](int32_t index, int64_t firstTimestamp) {
        AVStream* stream = formatContext->streams[index];
        int64_t ts = av_rescale_q(target, AV_TIME_BASE_Q, stream->time_base);
        if (firstTimestamp >= 0 && stream->start_time != AV_NOPTS_VALUE && firstTimestamp >= stream->start_time)
            ts += stream->start_time;
        if (avformat_seek_file(formatContext, index, INT64_MIN, ts, ts, flags) < 0) {
            // Streams without an index (raw ADTS, for example) know nothing before their first packet: aim at
            // the stream's start, and failing that go back to the first byte.
            const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            const int64_t clamped = std::max(ts, start);
            if (avformat_seek_file(formatContext, index, INT64_MIN, clamped, clamped, flags) < 0 && clamped == start)
                av_seek_frame(formatContext, index, 0, AVSEEK_FLAG_BYTE);
        }
    };
    if (bNeedVideo && videoCodec) {
        seekStream(videoStreamIndex, firstVideoTimestamp);
        avcodec_flush_buffers(videoCodec);
        if (audioCodec) avcodec_flush_buffers(audioCodec);
    } else if (bNeedAudio && audioCodec) {
        seekStream(audioStreamIndex, firstAudioTimestamp);
        avcodec_flush_buffers(audioCodec);
        audioDrained = false;
        return;
    }
    videoDrained = audioDrained = false;
    silenceClock = int32_t(t);
}

void CFFmpegVideo::decodeUntil(double t) {
    skipTarget = t - 0.5;
    // Audio that the file lacks is silence made on request: nothing to decode for it.
    bool videoDone = !bNeedVideo;
    bool audioDone = !bNeedAudio || audioStreamIndex < 0;
    while (!(videoDone && audioDone) && !isEOF()) {
        if (!videoDone && videoItems() == 0) {
            if (videoEnd) break;
            readPacket();
        } else if (!audioDone && audioItems() == 0) {
            if (audioEnd) break;
            readPacket();
        }
        if (!videoDone) {
            zimra::CScopedLock lock(videoQueueLock);
            if (!videoQueue.empty()) {
                if (t <= videoQueue.front().time)
                    videoDone = true;
                else
                    videoQueue.erase(videoQueue.begin());
            }
        }
        if (!audioDone) {
            zimra::CScopedLock lock(audioQueueLock);
            if (!audioQueue.empty()) {
                if (t <= audioQueue.front().time)
                    audioDone = true;
                else
                    audioQueue.erase(audioQueue.begin());
            }
        }
    }
    skipTarget = 0.0;
}

void CFFmpegVideo::skipToTime(double t) {
    if (std::fabs(t + startTime - currentPosition) < 0.01) return;
    if (!opened) throw CQUZOError(zimra::String("CFFmpegVideo::skipToTime called on a closed source."));
    zimra::CScopedLock lock(demuxLock);
    for (int i = 0; bNeedVideo && firstVideoTimestamp < 0 && !videoEnd && i < kFirstTimestampReads; ++i)
        readPacket();
    for (int i = 0; bNeedAudio && !audioReplacedBySilence && audioStreamIndex >= 0 && videoStreamIndex >= 0 &&
                    firstAudioTimestamp < 0 && !audioEnd && i < kFirstTimestampReads;
         ++i)
        readPacket();
    if (timeOrigin < 0) timeOrigin = 0.0;
    clearQueues();
    videoEnd = false;
    audioEnd = false;
    // A seek to time 0 lands on the first packet at or after 0 and so misses a stream's priming packet (AAC's
    // starts at -1024 samples): its first frame would decode without its predecessor. The early-landing seek
    // reaches the very first packet, for the beginning as for any other time.
    seekTo(t);
    if (std::fabs(t + startTime) < 0.01) silenceClock = 0;
    resetConverter();
    decodeUntil(t);
    currentPosition = t;
    // Reaching the end while moving is kept: nothing more follows.
    if (!isEOF()) videoEnd = audioEnd = false;
}

void CFFmpegVideo::close() {
    stopFiller();
    clearQueues();
    converter = nullptr;
    freeFilter(deinterlaceFilter);
    freeFilter(rotationFilter);
    if (videoCodec || audioCodec) {
        zimra::CScopedLock lock(getFFmpegLock());
        avcodec_free_context(&videoCodec);
        avcodec_free_context(&audioCodec);
    }
    if (formatContext) {
        AVIOContext* io = formatContext->pb;
        avformat_close_input(&formatContext);
        IOContextDeleter()(io);
    }
    sws_freeContext(scaler);
    scaler = nullptr;
    scalerFromWidth = scalerFromHeight = scalerToWidth = scalerToHeight = 0;
    scalerFormat = -1;
    if (input) {
        try {
            input->close();
        } catch (...) {
        }
        input = nullptr;
    }
    videoStreamIndex = audioStreamIndex = -1;
    videoDecoderOpened = audioDecoderOpened = false;
    opened = false;
}

void CFFmpegVideo::setStartTime(double fStartTime) {
    const double old = startTime;
    startTime = fStartTime;
    if (opened && fStartTime > 0 && std::fabs(fStartTime - old) > 0.04) skipToTime(0.0);
}

double CFFmpegVideo::getStartTime() { return startTime; }

zimra::P<zimra::IURI> CFFmpegVideo::getURI() { return uri; }

bool CFFmpegVideo::isLicenceFree() { return false; }

zimra::String CFFmpegVideo::getPluginName() { return pluginName; }

void CFFmpegVideo::setMaxSize(int32_t nWidth, int32_t nHeight) {
    maxWidth = nWidth;
    maxHeight = nHeight;
}

int32_t CFFmpegVideo::getWidth() {
    if (opened) openVideoDecoder();
    return totalRotation() % 2 == 1 ? outputHeight : outputWidth;
}

int32_t CFFmpegVideo::getHeight() {
    if (opened) openVideoDecoder();
    return totalRotation() % 2 == 1 ? outputWidth : outputHeight;
}

int32_t CFFmpegVideo::getPixelAspectNum() {
    if (!bNeedVideo) return 1;
    return totalRotation() % 2 == 1 ? displayHeight : displayWidth;
}

int32_t CFFmpegVideo::getPixelAspectDen() {
    if (!bNeedVideo) return 1;
    return totalRotation() % 2 == 1 ? displayWidth : displayHeight;
}

double CFFmpegVideo::getFrameDuration() {
    if (!formatContext || videoStreamIndex < 0) return 0.0;
    const AVRational rate = formatContext->streams[videoStreamIndex]->r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? double(rate.den) / rate.num : 0.0;
}

int32_t CFFmpegVideo::getFrameRateNum() {
    if (!formatContext || videoStreamIndex < 0) return 0;
    return formatContext->streams[videoStreamIndex]->r_frame_rate.num;
}

int32_t CFFmpegVideo::getFrameRateDen() {
    if (!formatContext || videoStreamIndex < 0) return 0;
    return formatContext->streams[videoStreamIndex]->r_frame_rate.den;
}

zimra::P<common::IAudioStreamInfos> CFFmpegVideo::getAudioStreamInfos() {
    if (!audioStreams) {
        audioStreams = zimra::create<common::CAudioStreamInfos>();
        for (unsigned i = 0; formatContext && i < formatContext->nb_streams; ++i) {
            AVStream* stream = formatContext->streams[i];
            if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO || !stream->metadata) continue;
            const AVDictionaryEntry* language = av_dict_get(stream->metadata, "language", nullptr, 0);
            audioStreams->add(zimra::create<common::CAudioInfo>(
                int32_t(i), language ? zimra::fromUTF8(language->value) : zimra::String(), zimra::String()));
        }
    }
    return audioStreams;
}

void CFFmpegVideo::setAudioStream(int32_t nAudioIndex) { audioStreamIndex = nAudioIndex; }

int32_t CFFmpegVideo::getSampleRate() { return sampleRate; }

int32_t CFFmpegVideo::getChannelCount() { return channelCount; }

int32_t CFFmpegVideo::getBytesPerSample() { return bytesPerSample; }

int32_t CFFmpegVideo::getChannelConfiguration() {
    switch (channelCount) {
        case 1: return 4;
        case 2: return 3;
        case 5: return 31;
        case 6: return 63;
        default: return 0;
    }
}

}  // namespace quzo2::ffmpeg
