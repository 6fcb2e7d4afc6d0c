// The FFmpeg writer.
#include "quzo2/ffmpeg/CFFmpegFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cstring>
#include <exception>
#include <vector>

#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "quzo2/ffmpeg/CFFmpegPluginExtensions.h"
#include "quzo2/ffmpeg/FFmpegLock.h"
#include "quzo2/ffmpeg/FFmpegSupport.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"
#include "zimra/StringConversion.h"

namespace quzo2::ffmpeg {

namespace {

constexpr int32_t kFFmpegIoBufferSize = 12288;
constexpr int32_t kFFmpegPcmFrameBytes = 192000;

std::string ffmpegUtf8(const zimra::String& text) {
    const zimra::String bytes = zimra::toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->getByteLength()));
}

// The extension of the target as the writer sees it: the name suffix stripped, in lower case.
std::string ffmpegExtensionOf(audio::IQUZOContextAudio& context, const zimra::IURI& uri) {
    std::string extension = ffmpegUtf8(zimra::String(context.stripNameSuffix(uri)->toLower()));
    return extension;
}

bool ffmpegEncoderTakes(const AVCodec* encoder, AVSampleFormat format) {
    if (!encoder->sample_fmts)
        return true;
    for (const AVSampleFormat* f = encoder->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == format)
            return true;
    }
    return false;
}

// One interleaved input sample of width 1, 2 or 4 bytes, as a signed 32-bit value at full scale.
inline int32_t ffmpegReadSample(const uint8_t* at, int32_t width) {
    switch (width) {
    case 1:
        return (static_cast<int32_t>(at[0]) - 128) << 24;
    case 2: {
        int16_t s;
        std::memcpy(&s, at, 2);
        return static_cast<int32_t>(s) * 65536;
    }
    default: {
        int32_t s;
        std::memcpy(&s, at, 4);
        return s;
    }
    }
}

// Interleaved input samples into an allocated frame of any of FFmpeg's basic sample formats.
void ffmpegFillFrame(AVFrame* frame, const uint8_t* input, int32_t width, int32_t channels) {
    const AVSampleFormat format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const AVSampleFormat packed = av_get_packed_sample_fmt(format);
    const int32_t samples = frame->nb_samples;
    for (int32_t c = 0; c < channels; ++c) {
        for (int32_t i = 0; i < samples; ++i) {
            const int32_t value = ffmpegReadSample(input + (static_cast<size_t>(i) * channels + c) * width, width);
            const size_t index = planar ? static_cast<size_t>(i) : static_cast<size_t>(i) * channels + c;
            uint8_t* plane = frame->extended_data[planar ? c : 0];
            switch (packed) {
            case AV_SAMPLE_FMT_U8:
                plane[index] = static_cast<uint8_t>((value >> 24) + 128);
                break;
            case AV_SAMPLE_FMT_S16:
                reinterpret_cast<int16_t*>(plane)[index] = static_cast<int16_t>(value >> 16);
                break;
            case AV_SAMPLE_FMT_S32:
                reinterpret_cast<int32_t*>(plane)[index] = value;
                break;
            case AV_SAMPLE_FMT_FLT:
                reinterpret_cast<float*>(plane)[index] = static_cast<float>(value * (1.0 / 2147483648.0));
                break;
            case AV_SAMPLE_FMT_DBL:
                reinterpret_cast<double*>(plane)[index] = value * (1.0 / 2147483648.0);
                break;
            default:
                break;
            }
        }
    }
}

bool ffmpegCanFill(AVSampleFormat format) {
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
        return true;
    default:
        return false;
    }
}

}  // namespace

struct CFFmpegFormat::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* avStream = nullptr;
    const AVOutputFormat* outputFormat = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVDictionary* options = nullptr;
    bool headerWritten = false;
    std::string ioError;

    State() : frame(av_frame_alloc()), packet(av_packet_alloc()) {}
    ~State() {
        av_dict_free(&options);
        av_packet_free(&packet);
        av_frame_free(&frame);
        if (codec) {
            codec->stats_in = nullptr;  // the writer's statistics block owns those bytes
            zimra::CScopedLock lock(getFFmpegLock());
            avcodec_free_context(&codec);
        }
        if (format) {
            if (format->pb) {
                av_freep(&format->pb->buffer);
                avio_context_free(&format->pb);
            }
            avformat_free_context(format);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    static int write(void* opaque, uint8_t* buffer, int size) {
        return static_cast<CFFmpegFormat*>(opaque)->writeCallback(buffer, size);
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        return static_cast<CFFmpegFormat*>(opaque)->seekCallback(offset, whence);
    }
};

CFFmpegFormat::CFFmpegFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                             const zimra::String& uri, const common::IQUZOPlugin::SFormatParams* record)
    : context(context), pluginName(pluginName), target(zimra::create<zimra::CURI>(uri)) {
    if (record) {
        // The caller's record counts as far as its size field says, at most as far as ours goes.
        const size_t size = std::min<size_t>(record->size, sizeof params);
        std::memcpy(&params, record, size);
    }
    params.size = sizeof params;
}

CFFmpegFormat::~CFFmpegFormat() {
    try {
        close();
    } catch (const std::exception&) {
        // A destructor cannot report.
    }
}

void CFFmpegFormat::vp9Options(int32_t width, int32_t& tileColumns, int32_t& cpuUsed) {
    tileColumns = 0;
    cpuUsed = 0;
    if (width <= 511)
        return;
    int32_t n = width / 512;
    int32_t m;
    if (n < 7) {
        m = 2 * n;
        if (n > 3 && m != 8)
            m = 8;
    } else {
        n = 6;
        m = 8;
    }
    tileColumns = n;
    cpuUsed = m;
}

int32_t CFFmpegFormat::vp8CpuUsed(int32_t width) {
    if (width <= 511)
        return 0;
    const int32_t n = width / 256;
    if (n > 16)
        return 16;
    return n != 1 ? n : 0;
}

void CFFmpegFormat::setContainerExtension(const zimra::String& extension) {
    containerExtension = ffmpegUtf8(zimra::String(extension->toLower()));
}

std::string CFFmpegFormat::extensionOfTarget() {
    return containerExtension.empty() ? ffmpegExtensionOf(*context, *target) : containerExtension;
}

std::string CFFmpegFormat::getEncoderName() const {
    return state && state->codec && state->codec->codec ? state->codec->codec->name : "";
}

[[noreturn]] void CFFmpegFormat::fail(const char* message) {
    if (state && !state->ioError.empty())
        throw common::CQUZOError(zimra::fromUTF8(std::string(message) + ": " + state->ioError));
    throw common::CQUZOError(message);
}

void CFFmpegFormat::checkKind(int32_t kind) {
    if (streamKind != kind)
        throw common::CQUZOError("call to CFFmpegFormat failed - wrong format");
}

bool CFFmpegFormat::isOpened() {
    return state && state->codec;
}

int CFFmpegFormat::writeCallback(const uint8_t* buffer, int size) {
    try {
        stream->writeFully(buffer, size);
        return size;
    } catch (const zimra::CException& e) {
        if (state->ioError.empty())
            state->ioError = ffmpegUtf8(e.getMessage());
    } catch (const std::exception& e) {
        if (state->ioError.empty())
            state->ioError = e.what();
    }
    return AVERROR(EIO);
}

int64_t CFFmpegFormat::seekCallback(int64_t offset, int whence) {
    try {
        if (whence & AVSEEK_SIZE)
            return stream->getSize();
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_CUR:
            stream->seekRelative(offset);
            break;
        case SEEK_END:
            stream->seekFromEnd(offset);
            break;
        default:
            stream->seek(offset);
            break;
        }
        return stream->getPosition();
    } catch (const zimra::CException& e) {
        if (state->ioError.empty())
            state->ioError = ffmpegUtf8(e.getMessage());
    } catch (const std::exception& e) {
        if (state->ioError.empty())
            state->ioError = e.what();
    }
    return AVERROR(EIO);
}

void CFFmpegFormat::open() {
    if (isOpened())
        return;
    try {
        state = std::make_unique<State>();
        state->format = avformat_alloc_context();
        if (!state->format)
            fail("CFFmpegFormat: could not allocate AVFormatContext");
        stream = common::openFormatOutStream(*target);
        uint8_t* buffer = static_cast<uint8_t*>(av_mallocz(kFFmpegIoBufferSize));
        AVIOContext* io = buffer ? avio_alloc_context(buffer, kFFmpegIoBufferSize, 1, this, nullptr, &State::write,
                                                      &State::seek)
                                 : nullptr;
        if (!io) {
            av_free(buffer);
            fail("CFFmpegFormat: could not allocate AVIOContext");
        }
        io->seekable = AVIO_SEEKABLE_NORMAL;
        state->format->pb = io;
        state->format->url = av_strdup(ffmpegUtf8(target->toString()).c_str());

        // The muxer by the extension; H.263 files are written by the AVI muxer.
        std::string extension = extensionOfTarget();
        if (extension == ".h263" || extension == ".263")
            extension = ".avi";
        const zimra::P<CFFmpegPluginExtensions> extensions = zimra::create<CFFmpegPluginExtensions>(
            common::IQUZOPlugin::kMediaVideo | common::IQUZOPlugin::kMediaAudio, context->getFeatureMask());
        state->outputFormat =
            extension.size() > 1 ? extensions->findOutputFormat(zimra::fromUTF8(extension.substr(1))) : nullptr;
        if (!state->outputFormat)
            throw common::CQUZOError("CFFmpegFormat: could not find output format for ", *target);
        state->format->oformat = state->outputFormat;

        // The stream kind by the extension's MIME type, the codec by the muxer's defaults.
        extension = extensionOfTarget();
        if (extension == ".wmaffmpeg")
            extension = ".wma";
        const std::string mime = zimra::CMimeTypeTable().getMimeType(extension);
        AVCodecID codecId = AV_CODEC_ID_NONE;
        if (mime.rfind("video", 0) == 0) {
            streamKind = kKindVideo;
            codecId = state->outputFormat->video_codec;
            if (codecId == AV_CODEC_ID_H263)
                codecId = AV_CODEC_ID_MPEG4;
            // The choice stays with this writer: FFmpeg's muxer descriptions are shared and constant.
            if (mime.find("webm", 1) != std::string::npos && extension == ".vp8")
                codecId = AV_CODEC_ID_VP8;
        } else if (mime.rfind("audio", 0) == 0) {
            streamKind = kKindAudio;
            codecId = state->outputFormat->audio_codec;
        } else if (state->outputFormat->subtitle_codec != AV_CODEC_ID_NONE) {
            streamKind = kKindSubtitle;
            codecId = state->outputFormat->subtitle_codec;
        }
        if (!isCodecSupported(context->getFeatureMask(), codecId))
            throw common::CQUZOError("codec not supported by format");

        const AVCodec* encoder = nullptr;
        if (codecId == AV_CODEC_ID_AC3) {
            // An AC-3 encoder that takes 16-bit samples when FFmpeg has one, else its first AC-3 encoder.
            void* iterator = nullptr;
            const AVCodec* firstAc3 = nullptr;
            while (const AVCodec* candidate = av_codec_iterate(&iterator)) {
                if (candidate->id != AV_CODEC_ID_AC3 || !av_codec_is_encoder(candidate))
                    continue;
                if (!firstAc3)
                    firstAc3 = candidate;
                if (ffmpegEncoderTakes(candidate, AV_SAMPLE_FMT_S16) && candidate->sample_fmts) {
                    encoder = candidate;
                    break;
                }
            }
            if (!encoder)
                encoder = firstAc3;
        } else {
            encoder = avcodec_find_encoder(codecId);
        }
        if (!encoder)
            fail("CFFmpegFormat could not find encoder");
        state->codec = avcodec_alloc_context3(encoder);
        if (!state->codec)
            fail("CFFmpegFormat: could not allocate codec context");
        state->codec->codec_id = codecId;
        state->codec->thread_count = 4;

        if (streamKind == kKindAudio)
            setUpAudio();
        else if (streamKind == kKindVideo)
            setUpVideo();
        else
            state->codec->codec_type = AVMEDIA_TYPE_SUBTITLE;

        if (codecId == AV_CODEC_ID_VP9) {
            int32_t tiles = 0;
            int32_t cpu = 0;
            vp9Options(params.videoWidth, tiles, cpu);
            if (tiles > 0) {
                av_dict_set_int(&state->options, "tile-columns", tiles, 0);
                av_dict_set_int(&state->options, "cpu-used", cpu, 0);
                state->codec->thread_count = cpu;
            }
        } else if (codecId == AV_CODEC_ID_VP8) {
            if (const int32_t cpu = vp8CpuUsed(params.videoWidth)) {
                av_dict_set_int(&state->options, "cpu-used", cpu, 0);
                state->codec->thread_count = cpu;
            }
        }
        if (!avcodec_is_open(state->codec)) {
            int result;
            {
                zimra::CScopedLock lock(getFFmpegLock());
                result = avcodec_open2(state->codec, encoder, &state->options);
            }
            if (result < 0)
                fail("CFFmpegFormat could not open codec for encoding");
        }
        av_dict_free(&state->options);

        state->avStream = avformat_new_stream(state->format, nullptr);
        if (!state->avStream)
            fail("CFFmpegFormat: could not create new stream");
        state->avStream->time_base = state->codec->time_base;
        if (streamKind == kKindVideo)
            state->avStream->sample_aspect_ratio = state->codec->sample_aspect_ratio;
        if (avcodec_parameters_from_context(state->avStream->codecpar, state->codec) < 0)
            fail("CFFmpegFormat: could not create new stream");
        if (avformat_write_header(state->format, nullptr) < 0)
            fail("CFFmpegFormat: could not write header data");
        state->headerWritten = true;
        queue = zimra::create<zimra::CBufferedIOStream>(context->getMemoryManager());
        pictureCounter = 0;
        audioSamples = 0;
    } catch (...) {
        // Nothing half built stays behind: the writer is closed again.
        releaseAll();
        throw;
    }
}

void CFFmpegFormat::setUpAudio() {
    AVCodecContext* codec = state->codec;
    codec->codec_type = AVMEDIA_TYPE_AUDIO;
    codec->sample_rate = params.sampleRate;
    codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int32_t channels = params.channelCount;
    uint64_t layout;
    switch (channels) {
    case 1: layout = AV_CH_LAYOUT_MONO; break;
    case 2: layout = AV_CH_LAYOUT_STEREO; break;
    case 3: layout = AV_CH_LAYOUT_2_1; break;
    case 5: layout = AV_CH_LAYOUT_5POINT0; break;
    case 6: layout = AV_CH_LAYOUT_5POINT1; break;
    default: fail("CFFmpegFormat: unknown channel layout");
    }
    av_channel_layout_uninit(&codec->ch_layout);
    av_channel_layout_from_mask(&codec->ch_layout, layout);

    const AVCodec* encoder = codec->codec;
    const int32_t width = params.bytesPerSample;
    auto toBits = [](int32_t value) -> int64_t { return value < 1000 ? static_cast<int64_t>(value) * 1000 : value; };
    AVSampleFormat format;
    if (codec->codec_id == AV_CODEC_ID_PCM_S16LE) {
        format = AV_SAMPLE_FMT_S16;
        codec->bit_rate = static_cast<int64_t>(params.sampleRate) * channels * 2;
    } else if (codec->codec_id == AV_CODEC_ID_PCM_S32LE) {
        format = AV_SAMPLE_FMT_S32;
        codec->bit_rate = static_cast<int64_t>(params.sampleRate) * channels * 4;
    } else {
        switch (codec->codec_id) {
        case AV_CODEC_ID_MP3: format = AV_SAMPLE_FMT_S16P; break;
        case AV_CODEC_ID_AAC:
        case AV_CODEC_ID_WMAV2: format = AV_SAMPLE_FMT_FLTP; break;
        case AV_CODEC_ID_AC3: format = AV_SAMPLE_FMT_S16; break;
        default:
            if (width == 1)
                format = AV_SAMPLE_FMT_U8;
            else if (width == 2)
                format = AV_SAMPLE_FMT_S16;
            else if (width == 4)
                format = AV_SAMPLE_FMT_S32;
            else
                fail("CFFmpegFormat: sample sizes of 24bit are not allowed in ffmpeg");
        }
        codec->bit_rate = toBits(params.audioBitRate);
    }
    if (width != 1 && width != 2 && width != 4)
        fail("CFFmpegFormat: sample sizes of 24bit are not allowed in ffmpeg");
    // An encoder of this FFmpeg that does not take the format gets the first one it takes that we can fill.
    if (!ffmpegEncoderTakes(encoder, format)) {
        for (const AVSampleFormat* f = encoder->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
            if (ffmpegCanFill(*f)) {
                format = *f;
                break;
            }
        }
    }
    codec->sample_fmt = format;
    if (params.audioVariableRate) {
        codec->rc_min_rate = toBits(params.audioMinRate);
        codec->rc_max_rate = toBits(params.audioMaxRate);
    } else {
        codec->rc_min_rate = codec->rc_max_rate = codec->bit_rate;
    }
    codec->time_base = AVRational{1, params.sampleRate};
    if (codec->codec_id == AV_CODEC_ID_AAC)
        codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    int result;
    {
        zimra::CScopedLock lock(getFFmpegLock());
        result = avcodec_open2(codec, encoder, nullptr);
    }
    if (result < 0)
        fail("CFFmpegFormat could not open codec for encoding");

    inputBytesPerSample = width;
    const int32_t frameUnit = channels * width;
    if (codec->codec_id == AV_CODEC_ID_PCM_S16LE || codec->codec_id == AV_CODEC_ID_PCM_S32LE ||
        codec->frame_size <= 0) {
        const int32_t wanted = params.pcmSamplesPerFrame > 0 ? params.pcmSamplesPerFrame * frameUnit : kFFmpegPcmFrameBytes;
        frameBytes = std::min(wanted, kFFmpegPcmFrameBytes) / frameUnit * frameUnit;
    } else {
        frameBytes = codec->frame_size * frameUnit;
    }
}

void CFFmpegFormat::setUpVideo() {
    AVCodecContext* codec = state->codec;
    codec->codec_type = AVMEDIA_TYPE_VIDEO;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->width = params.videoWidth;
    codec->height = params.videoHeight;
    codec->gop_size = params.gopSize;
    codec->max_b_frames = params.maxBFrames;
    codec->bit_rate = params.videoBitRate - params.videoBitRate / 10;
    codec->bit_rate_tolerance = params.videoBitRate / 10;
    codec->qcompress = 0.5f;
    codec->qblur = 0.5f;
    // Options FFmpeg keeps with the encoders of its MPEG family; others ignore them.
    av_opt_set(codec, "motion_est", "epzs", AV_OPT_SEARCH_CHILDREN);
    av_opt_set_double(codec, "qsquish", 1.0, AV_OPT_SEARCH_CHILDREN);
    av_opt_set_double(codec, "rc_buf_aggressivity", 1.0, AV_OPT_SEARCH_CHILDREN);
    if (params.minQuantizer > 0 && params.maxQuantizer > 0) {
        codec->qmin = params.minQuantizer;
        codec->qmax = params.maxQuantizer;
    }
    codec->rc_buffer_size = params.rateControlBufferSize > 0 ? params.rateControlBufferSize : 1638400;
    if (params.videoVariableRate) {
        if (params.vbrMinRate > 0)
            codec->rc_min_rate = params.vbrMinRate;
        codec->rc_max_rate = std::max<int64_t>(params.videoBitRate, params.vbrMaxRate);
        if (params.vbrMinQuantizer > 0)
            codec->qmin = params.vbrMinQuantizer;
        if (params.vbrMaxQuantizer > 0)
            codec->qmax = params.vbrMaxQuantizer;
    } else {
        codec->rc_min_rate = codec->rc_max_rate = codec->bit_rate;
    }
    if (codec->codec_id == AV_CODEC_ID_MPEG4)
        av_opt_set_int(codec, "mpeg_quant", 0, AV_OPT_SEARCH_CHILDREN);
    if (codec->codec_id == AV_CODEC_ID_MPEG2VIDEO) {
        if (params.profile > 0)
            codec->profile = params.profile;
        if (params.level > 0)
            codec->level = params.level;
    }
    codec->time_base = AVRational{params.timeBaseNum, params.timeBaseDen};
    codec->framerate = AVRational{params.timeBaseDen, params.timeBaseNum};
    if (params.pixelAspectNum > 0 && params.pixelAspectDen > 0)
        codec->sample_aspect_ratio = AVRational{params.pixelAspectNum, params.pixelAspectDen};
    // Containers that keep codec headers apart (MP4, Matroska) need them out of the stream.
    if (state->outputFormat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (params.passNumber > 0)
        setUpTwoPass();
}

void CFFmpegFormat::setUpTwoPass() {
    const zimra::P<zimra::CURI> logUri =
        zimra::create<zimra::CURI>(common::formatMessage("%s.twopasslog", target->toString()));
    if (params.passNumber == 1) {
        state->codec->flags |= AV_CODEC_FLAG_PASS1;
        twoPassLog = common::openFormatOutStream(*logUri);
        return;
    }
    state->codec->flags |= AV_CODEC_FLAG_PASS2;
    zimra::P<zimra::IInStream> in =
        zimra::CGlobalObjFactory::get<zimra::IStreamManager>()->createInStream(*logUri, zimra::IStreamFactory::kShareRead);
    statistics = context->getMemoryManager()->createMemoryBlock(0);
    uint8_t buffer[4096];
    int32_t got;
    while ((got = in->read(buffer, sizeof buffer)) > 0)
        statistics->append(buffer, got);
    const uint8_t terminator = 0;
    statistics->append(&terminator, 1);  // the encoder reads the statistics as one zero-terminated text
    in->close();
    state->codec->stats_in = reinterpret_cast<char*>(statistics->getData());
}

void CFFmpegFormat::sendToEncoder(bool flush, void* framePointer) {
    AVFrame* frame = static_cast<AVFrame*>(framePointer);
    const char* encodeFailure = streamKind == kKindVideo ? "CFFmpegFormat: could not encode video frame"
                                                         : "CFFmpegFormat: could not encode audio frame";
    int result = avcodec_send_frame(state->codec, flush ? nullptr : frame);
    if (result < 0 && result != AVERROR_EOF)
        fail(encodeFailure);
    for (;;) {
        result = avcodec_receive_packet(state->codec, state->packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0)
            fail(encodeFailure);
        if (params.passNumber == 1 && streamKind == kKindVideo) {
            // The first pass keeps only the encoder's statistics.
            if (state->codec->stats_out && twoPassLog)
                twoPassLog->writeFully(state->codec->stats_out, static_cast<int32_t>(std::strlen(state->codec->stats_out)));
            av_packet_unref(state->packet);
            continue;
        }
        // Each picture lasts one tick of the time base; containers that store durations (MP4, QuickTime)
        // would otherwise end the last picture where it begins.
        if (streamKind == kKindVideo && state->packet->duration == 0)
            state->packet->duration = 1;
        av_packet_rescale_ts(state->packet, state->codec->time_base, state->avStream->time_base);
        state->packet->stream_index = state->avStream->index;
        result = av_write_frame(state->format, state->packet);
        av_packet_unref(state->packet);
        if (result < 0)
            fail("CFFmpegFormat: could not write packet");
    }
}

void CFFmpegFormat::encodeAudioFrame(int32_t bytes) {
    const int32_t channels = params.channelCount;
    zimra::P<zimra::IMemoryBlock> input = context->getMemoryManager()->createMemoryBlock(bytes);
    queue->readFully(input->getData(), bytes);
    AVFrame* frame = state->frame;
    av_frame_unref(frame);
    frame->nb_samples = bytes / (channels * inputBytesPerSample);
    frame->format = state->codec->sample_fmt;
    frame->sample_rate = state->codec->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &state->codec->ch_layout);
    if (av_frame_get_buffer(frame, 0) < 0)
        fail("CFFmpegFormat: could not encode audio frame");
    ffmpegFillFrame(frame, input->getData(), inputBytesPerSample, channels);
    frame->pts = audioSamples;
    audioSamples += frame->nb_samples;
    sendToEncoder(false, frame);
}

void CFFmpegFormat::writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) {
    checkKind(kKindAudio);
    if (!isOpened())
        throw common::CQUZOError("call to CFFmpegFormat failed - wrong format");
    if (!pAudioChunk || pAudioChunk->getSize() <= 0)
        return;
    queue->writeFully(pAudioChunk->getData(), pAudioChunk->getSize());
    while (queue->getSize() >= frameBytes)
        encodeAudioFrame(frameBytes);
}

void CFFmpegFormat::writeFrame(const zimra::P<common::IQUZOPicture>& pPicture) {
    checkKind(kKindVideo);
    if (!isOpened())
        throw common::CQUZOError("call to CFFmpegFormat failed - wrong format");
    if (!pPicture || pPicture->getPictureType() != common::IQUZOPicture::kTypeYV12)
        fail("CFFmpegFormat: wrong image type for encoder");
    const int32_t width = pPicture->getWidth();
    const int32_t height = pPicture->getHeight();
    const zimra::P<zimra::IMemoryBlock> luma = pPicture->getImagePlane(0, 0, 0, width, height);
    const zimra::P<zimra::IMemoryBlock> blue = pPicture->getImagePlane(2, 0, 0, width, height);
    const zimra::P<zimra::IMemoryBlock> red = pPicture->getImagePlane(1, 0, 0, width, height);
    if (!luma || !blue || !red)
        fail("CFFmpegFormat: wrong image type for encoder");
    AVFrame* frame = state->frame;
    av_frame_unref(frame);
    frame->data[0] = luma->getData();
    frame->data[1] = blue->getData();
    frame->data[2] = red->getData();
    frame->linesize[0] = width;
    frame->linesize[1] = width / 2;
    frame->linesize[2] = width / 2;
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->sample_aspect_ratio = AVRational{1, 1};
    frame->pts = pictureCounter++;
    // The encoder copies pixels it keeps, so the planes need to live only through this call.
    sendToEncoder(false, frame);
    av_frame_unref(frame);
}

void CFFmpegFormat::close() {
    if (!state)
        return;
    try {
        if (state->codec && avcodec_is_open(state->codec) && state->headerWritten) {
            if (streamKind == kKindAudio && queue) {
                const int32_t unit = params.channelCount * inputBytesPerSample;
                int32_t rest = static_cast<int32_t>(queue->getSize()) / unit * unit;
                const AVCodecID id = state->codec->codec_id;
                if ((id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2) && state->codec->frame_size > 0) {
                    // The WMA decoders give out one frame less than was coded (each transform reaches into
                    // the next frame): the rest is filled up with silence and one more silent frame follows,
                    // so that the last samples come out.
                    const std::vector<uint8_t> silence(static_cast<size_t>(2 * frameBytes - rest),
                                                       inputBytesPerSample == 1 ? 128 : 0);
                    queue->writeFully(silence.data(), static_cast<int32_t>(silence.size()));
                    encodeAudioFrame(frameBytes);
                    encodeAudioFrame(frameBytes);
                    rest = 0;
                }
                if (rest > 0)
                    encodeAudioFrame(rest);  // a short last frame; FFmpeg pads it where the codec needs
            }
            if (streamKind == kKindAudio || streamKind == kKindVideo)
                sendToEncoder(true, nullptr);
            if (av_write_trailer(state->format) < 0)
                fail("CFFmpegFormat: could not write trailer data");
            avio_flush(state->format->pb);
            if (!state->ioError.empty())
                fail("CFFmpegFormat: could not write packet");
        }
    } catch (...) {
        releaseAll();
        throw;
    }
    zimra::P<zimra::ISeekableOutStream> closing = std::move(stream);
    zimra::P<zimra::ISeekableOutStream> closingLog = std::move(twoPassLog);
    releaseAll();
    if (closingLog && !closingLog->isClosed())
        closingLog->close();
    if (closing && !closing->isClosed())
        closing->close();
}

void CFFmpegFormat::releaseAll() {
    state.reset();
    statistics = nullptr;
    if (queue)
        queue->clear();
    for (zimra::P<zimra::ISeekableOutStream>* held : {&stream, &twoPassLog}) {
        zimra::P<zimra::ISeekableOutStream> closing = std::move(*held);
        *held = nullptr;
        if (closing) {
            try {
                closing->close();
            } catch (...) {
                // Only reached on a failure that is already on its way to the caller.
            }
        }
    }
}

zimra::P<zimra::CURI> CFFmpegFormat::getURI() {
    return target;
}

bool CFFmpegFormat::isLicenceFree() {
    return false;
}

zimra::String CFFmpegFormat::getPluginName() {
    return pluginName;
}

int64_t CFFmpegFormat::getEstimatedSizeBytes(double fDuration) {
    std::string extension = extensionOfTarget();
    if (extension == ".wmaffmpeg")
        extension = ".wma";
    const int64_t bitRateBytes = params.audioBitRate / 8;
    if (extension == ".mp3")
        return static_cast<int64_t>(bitRateBytes * fDuration) + 100000;
    if (extension == ".wma")
        return static_cast<int64_t>(bitRateBytes * fDuration) + 45000;
    if (extension == ".wav")
        return static_cast<int64_t>(static_cast<double>(params.sampleRate) * params.channelCount *
                                    params.bytesPerSample * fDuration) +
               1024;
    return -1;
}

common::IQUZOPlugin::SFormatParams* CFFmpegFormat::getVideoParameter() {
    checkKind(kKindVideo);
    return &params;
}

int32_t CFFmpegFormat::getWantedImageType() {
    return common::IQUZOPicture::kTypeYV12;
}

int32_t CFFmpegFormat::getSampleRate() {
    checkKind(kKindAudio);
    return params.sampleRate;
}

int32_t CFFmpegFormat::getChannelCount() {
    checkKind(kKindAudio);
    return params.channelCount;
}

int32_t CFFmpegFormat::getBytesPerSample() {
    checkKind(kKindAudio);
    return params.bytesPerSample;
}

void CFFmpegFormat::setAudioQuality(double) {
    checkKind(kKindAudio);
}

int32_t CFFmpegFormat::setAudioBitRate(int32_t nNominal, int32_t, int32_t) {
    checkKind(kKindAudio);
    params.audioBitRate = nNominal;
    return nNominal;
}

}  // namespace quzo2::ffmpeg
