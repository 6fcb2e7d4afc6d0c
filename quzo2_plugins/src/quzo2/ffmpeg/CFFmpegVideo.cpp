// The FFmpeg media source: opening through the framework's streams, codec admission, audio decoding with the
// send/receive API, the audio queue, and positioning.
#include "quzo2/ffmpeg/CFFmpegVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "quzo2/common/CQUZOError.h"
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
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"

namespace quzo2::ffmpeg {

using common::CQUZOError;
using common::formatMessage;

namespace {
constexpr int kIOBufferSize = 0x3000;
constexpr int kReadAttempts = 50;
constexpr size_t kMinimumAudioItems = 10;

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
}  // namespace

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

void CFFmpegVideo::fail(const char* message) {
    close();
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
    decoderDrained = false;
    const zimra::String uriText = uri->toString();
    common::logFormat(*context, common::ILogManager::kInfo, formatMessage("CFFmpegVideo: trying to open %s", uriText));
    if (bNeedVideo) throw CQUZOError(zimra::String("CFFmpegVideo: video pictures are not available"));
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
    openAudioDecoder();
    common::logFormat(*context, common::ILogManager::kInfo,
                      formatMessage("CFFmpegVideo: successfully opened %s", uriText));
    opened = true;
    prepareBuffering();
    if (startTime > 0) skipToTime(0.0);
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
    const int sourceChannels = audioCodec->ch_layout.nb_channels;
    common::logFormat(
        *context, common::ILogManager::kInfo,
        formatMessage("CFFmpegVideo: audio infos for %s (rate/channel/bytes): src (%d/%d/%d) dest (%d/%d/%d)",
                      uri->toString(), audioCodec->sample_rate, sourceChannels,
                      reportedBytes(audioCodec->sample_fmt), sampleRate, channelCount, bytesPerSample));
    audioDecoderOpened = true;
}

void CFFmpegVideo::prepareBuffering() {
    clearQueues();
    converter = nullptr;
    if (bNeedAudio && audioStreamIndex >= 0 && audioCodec && decodedBytes(audioCodec->sample_fmt) > 0)
        converter = zimra::create<samplerateconverter::CSampleRateConverter>(
            audioCodec->sample_rate, audioCodec->ch_layout.nb_channels, decodedBytes(audioCodec->sample_fmt),
            sampleRate, channelCount, bytesPerSample, context->getMemoryManager());
    converterFlushed = false;
}

double CFFmpegVideo::toSeconds(int64_t value, int streamIndex) const {
    return double(av_rescale_q(value, formatContext->streams[streamIndex]->time_base, AV_TIME_BASE_Q)) / 1000000.0;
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
    if (avcodec_send_packet(audioCodec, packet) < 0) return;  // a packet that does not decode is skipped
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

void CFFmpegVideo::readPacket() {
    AVPacket* packet = av_packet_alloc();
    if (!packet) throw std::bad_alloc();
    int result = -1;
    for (int attempt = 0; attempt < kReadAttempts && result < 0; ++attempt) result = av_read_frame(formatContext, packet);
    if (result < 0) {
        av_packet_free(&packet);
        // The decoder may still hold frames: they belong to the file's end.
        if (audioCodec && !decoderDrained) {
            decoderDrained = true;
            decodeAudio(nullptr, lastAudioTime);
        }
        audioEnd = true;
        return;
    }
    try {
        if (bNeedAudio && audioCodec && packet->stream_index == audioStreamIndex) {
            AVStream* stream = formatContext->streams[audioStreamIndex];
            const int64_t ts = packet->dts != AV_NOPTS_VALUE ? packet->dts
                             : packet->pts != AV_NOPTS_VALUE ? packet->pts
                                                             : -1;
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

uint64_t CFFmpegVideo::queuedBytes() {
    zimra::CScopedLock lock(audioQueueLock);
    uint64_t total = 0;
    for (const auto& item : audioQueue) total += uint64_t(item.chunk->getSize());
    return total;
}

void CFFmpegVideo::fillQueues() {
    if (!bNeedAudio || !audioDecoderOpened || audioStreamIndex < 0) return;
    while (!audioEnd) {
        size_t items;
        {
            zimra::CScopedLock lock(audioQueueLock);
            items = audioQueue.size();
        }
        if (items >= kMinimumAudioItems && queuedBytes() >= queueLimit) break;
        if (items > 0 && queuedBytes() > 0 && items >= kMinimumAudioItems) break;
        zimra::CScopedLock lock(demuxLock);
        readPacket();
    }
}

void CFFmpegVideo::clearQueues() {
    zimra::CScopedLock lock(audioQueueLock);
    audioQueue.clear();
}

zimra::P<audio::IAudioChunk> CFFmpegVideo::getNextAudioChunk() {
    if (!bNeedAudio) throw CQUZOError(zimra::String("CFFmpegVideo::getNextAudioChunk called, but bNeedAudio is false."));
    if (!opened) throw CQUZOError(zimra::String("CFFmpegVideo::getNextAudioChunk called on a closed source."));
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
    fillQueues();
    SAudioPacketQueueItem item;
    {
        zimra::CScopedLock lock(audioQueueLock);
        if (audioQueue.empty()) {
            if (!audioEnd) return nullptr;
            // The converter owes the samples its filter still holds.
            if (converter && !converterFlushed) {
                converterFlushed = true;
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

bool CFFmpegVideo::isEOF() {
    if (!bNeedAudio) return true;
    if (audioStreamIndex < 0) {
        const double duration = getDuration();
        return duration > 0 && silenceClock >= duration;
    }
    zimra::CScopedLock lock(audioQueueLock);
    return audioEnd && audioQueue.empty() && (!converter || converterFlushed);
}

int32_t CFFmpegVideo::getBufferStatus() { return 100; }

double CFFmpegVideo::getDuration() {
    if (opened) openAudioDecoder();
    if (bNeedAudio && audioDuration > 0) return std::min(audioDuration, 99999999.0);
    return containerDuration > 0 ? containerDuration : -1.0;
}

void CFFmpegVideo::seekTo(double t) {
    const bool backward = currentPosition > t;
    if (!bNeedAudio || audioStreamIndex < 0) {
        silenceClock = int32_t(t);
        return;
    }
    AVStream* stream = formatContext->streams[audioStreamIndex];
    const int64_t target = static_cast<int64_t>((t + startTime - 10.0) * 1000000.0);
    int64_t ts = av_rescale_q(target, AV_TIME_BASE_Q, stream->time_base);
    if (firstAudioTimestamp >= 0 && stream->start_time != AV_NOPTS_VALUE && firstAudioTimestamp >= stream->start_time)
        ts += stream->start_time;
    // Landing at or before the target is all that matters: decoding forward drops what lies before it.
    const int flags = backward ? AVSEEK_FLAG_BACKWARD : 0;
    if (avformat_seek_file(formatContext, audioStreamIndex, INT64_MIN, ts, ts, flags) < 0) {
        // Streams without an index (raw ADTS, for example) know nothing before their first packet: aim at the
        // stream's start, and failing that go back to the first byte.
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        const int64_t clamped = std::max(ts, start);
        if (avformat_seek_file(formatContext, audioStreamIndex, INT64_MIN, clamped, clamped, flags) < 0 &&
            clamped == start)
            av_seek_frame(formatContext, audioStreamIndex, 0, AVSEEK_FLAG_BYTE);
    }
    avcodec_flush_buffers(audioCodec);
    decoderDrained = false;
}

void CFFmpegVideo::decodeUntil(double t) {
    bool done = !bNeedAudio;
    while (!done && !isEOF()) {
        bool empty;
        {
            zimra::CScopedLock lock(audioQueueLock);
            empty = audioQueue.empty();
        }
        if (empty) {
            if (audioEnd) break;
            readPacket();
        }
        zimra::CScopedLock lock(audioQueueLock);
        if (!audioQueue.empty()) {
            if (t <= audioQueue.front().time)
                done = true;
            else
                audioQueue.erase(audioQueue.begin());
        }
    }
}

void CFFmpegVideo::skipToTime(double t) {
    if (std::fabs(t + startTime - currentPosition) < 0.01) return;
    if (!opened) throw CQUZOError(zimra::String("CFFmpegVideo::skipToTime called on a closed source."));
    zimra::CScopedLock lock(demuxLock);
    if (timeOrigin < 0) timeOrigin = 0.0;
    if (std::fabs(t + startTime) >= 0.01) {
        seekTo(t);
        clearQueues();
        audioEnd = false;
        prepareBuffering();
        decodeUntil(t);
    } else {
        clearQueues();
        // A seek to time 0 lands on the first packet at or after 0 and so misses a stream's priming packet
        // (AAC's starts at -1024 samples): its first frame would decode without its predecessor. The
        // early-landing seek reaches the very first packet.
        if (bNeedAudio && audioStreamIndex >= 0) seekTo(0.0);
        silenceClock = 0;
        audioEnd = false;
        prepareBuffering();
        decodeUntil(t);
    }
    currentPosition = t;
    audioEnd = audioEnd && isEOF();
}

void CFFmpegVideo::close() {
    clearQueues();
    converter = nullptr;
    if (audioCodec) {
        zimra::CScopedLock lock(getFFmpegLock());
        avcodec_free_context(&audioCodec);
    }
    if (formatContext) {
        AVIOContext* io = formatContext->pb;
        avformat_close_input(&formatContext);
        IOContextDeleter()(io);
    }
    if (input) {
        try {
            input->close();
        } catch (...) {
        }
        input = nullptr;
    }
    videoStreamIndex = audioStreamIndex = -1;
    audioDecoderOpened = false;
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
