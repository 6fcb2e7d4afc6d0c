// The FFmpeg writer: every container its tables admit, checked with ffprobe and decoded with ffmpeg.
#include "quzo2/ffmpeg/CFFmpegFormat.h"

#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/ffmpeg/CFFmpegPluginExtensions.h"
#include "quzo2/ffmpeg/FFmpegSupport.h"

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/log.h>
}

using namespace quzo2;
using namespace quzo2test;
using ffmpeg::CFFmpegFormat;

namespace {

common::IQUZOPlugin::SFormatParams audioParams(int32_t rate, int32_t channels, int32_t width = 2, int32_t kbits = 128) {
    common::IQUZOPlugin::SFormatParams params;
    params.sampleRate = rate;
    params.channelCount = channels;
    params.bytesPerSample = width;
    params.audioBitRate = kbits;
    return params;
}

zimra::P<audio::IQUZOContextAudio> contextWith(int64_t mask) {
    auto context = newContext();
    context->setFeatureMask(mask);
    return context;
}

zimra::P<CFFmpegFormat> ffmpegWriter(const zimra::P<audio::IQUZOContextAudio>& context, const std::string& target,
                                     const common::IQUZOPlugin::SFormatParams& params) {
    return zimra::create<CFFmpegFormat>(context, "quzo2_ffmpeg", zimra::fromUTF8(target), &params);
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const common::CQUZOError& e) {
        return utf8(e.getMessage());
    }
    return "no error";
}

// A YV12 picture over one block: the Y plane, then Cr, then Cb.
class CTestYV12Picture : public zimra::CObject, public virtual common::IQUZOPicture {
public:
    CTestYV12Picture(int32_t width, int32_t height, int32_t shade)
        : width(width), height(height), block(zimra::create<zimra::CMemoryBlock>(width * height * 3 / 2)) {
        for (int32_t i = 0; i < width * height; ++i)
            block->getData()[i] = static_cast<uint8_t>(16 + (i % width + shade) % 200);
        std::memset(block->getData() + width * height, 128, static_cast<size_t>(width * height / 2));
    }
    double getTimestamp() override { return 0.0; }
    int32_t getWidth() override { return width; }
    int32_t getHeight() override { return height; }
    bool isBottomUp() override { return false; }
    void rotate(int32_t) override {}
    zimra::P<IQUZOPicture> clone() override { return this; }
    zimra::P<zimra::IMemoryBlock> getRGBData(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
    void copyRGBTo(uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    zimra::P<IQUZOPicture> getRGBPicture() override { return nullptr; }
    int32_t getPictureType() override { return kTypeYV12; }
    zimra::P<zimra::IMemoryBlock> getImagePlane(int32_t plane, int32_t, int32_t, int32_t, int32_t) override {
        const int32_t luma = width * height;
        if (plane == 0)
            return block;
        const int32_t offset = plane == 1 ? luma : luma * 5 / 4;
        return zimra::create<zimra::CMemoryBlock>(luma / 4, block->getData() + offset, block);
    }
    void fillBlack(uint8_t*, int32_t, int32_t, int32_t) override {}
    void copyPlanesTo(uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t) override {}
    zimra::String getShaderMainName() override { return "yv12rgbMain"; }
    void shrinkQuarter() override {}
    void serialize(zimra::IDataOutStream&) const override {}
    bool deserialize(zimra::IDataInStream&) override { return true; }

private:
    int32_t width;
    int32_t height;
    zimra::P<zimra::IMemoryBlock> block;
};

std::string probe(const std::string& file, const std::string& entries) {
    return kiln::test::runTool({"ffprobe", "-v", "error", "-select_streams", "0", "-show_entries", entries, "-of",
                                "default=noprint_wrappers=1", file})
        .out;
}

// FFmpeg's encoders report their statistics on standard error; the tests want only errors there.
const int gQuietFFmpeg = [] {
    av_log_set_level(AV_LOG_ERROR);
    return 0;
}();

}  // namespace

struct AudioContainer {
    const char* extension;
    int64_t mask;
    const char* codec;
    int32_t maxChannels;
    // Decoded length: exact (0), or at most this many frames more (the codec's padding, where the
    // container cannot say where the audio ends).
    int32_t slackFrames;
};

class CFFmpegAudioContainer : public ::testing::TestWithParam<AudioContainer> {};

TEST_P(CFFmpegAudioContainer, PassesFfprobeAndDecodesToTheInput) {
    QUZO2_REQUIRE_TOOL("ffprobe", "ffmpeg");
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const AudioContainer& container = GetParam();
    for (const int32_t rate : {44100, 48000}) {
        for (const int32_t channels : {1, 2, 6}) {
            if (channels > container.maxChannels)
                continue;
            SCOPED_TRACE(std::string(container.extension) + ", " + std::to_string(rate) + " Hz, " +
                         std::to_string(channels) + " channels");
            const auto path = kiln::test::makeTempDir("ffmpeg") / (std::string("out.") + container.extension);
            auto writer = ffmpegWriter(contextWith(container.mask), path.string(), audioParams(rate, channels));
            ASSERT_NO_THROW(writer->open());
            ASSERT_TRUE(writer->isOpened());
            EXPECT_EQ(writer->getStreamKind(), CFFmpegFormat::kKindAudio);
            const std::vector<int16_t> samples = testSignal(rate + 333, channels, rate);
            writeSamples(*writer, samples, channels, 1000);
            writer->close();
            EXPECT_FALSE(writer->isOpened());
            EXPECT_EQ(probe(path.string(), "stream=codec_name,sample_rate,channels"),
                      std::string("codec_name=") + container.codec + "\nsample_rate=" + std::to_string(rate) +
                          "\nchannels=" + std::to_string(channels) + "\n");
            const auto decoded = kiln::test::runTool(
                {"ffmpeg", "-v", "error", "-i", path.string(), "-f", "s16le", "-acodec", "pcm_s16le", "-"});
            ASSERT_TRUE(decoded.ok()) << decoded.err;
            const int64_t frames = static_cast<int64_t>(decoded.out.size()) / 2 / channels;
            const int64_t expected = static_cast<int64_t>(samples.size()) / channels;
            if (container.slackFrames == 0) {
                EXPECT_EQ(frames, expected);
            } else {
                EXPECT_GE(frames, expected);
                EXPECT_LE(frames, expected + container.slackFrames);
            }
            if (std::string(container.codec) == "pcm_s16le") {
                EXPECT_TRUE(decoded.out == bytesAsString(samples));
            }
        }
    }
}

// MP3 (its LAME header) and WAV carry the exact length; MP4 only where the audio starts.
INSTANTIATE_TEST_SUITE_P(
    Containers, CFFmpegAudioContainer,
    ::testing::Values(AudioContainer{"wav", ffmpeg::kFeaturePcm, "pcm_s16le", 6, 0},
                      AudioContainer{"mp3", ffmpeg::kFeatureMp3, "mp3", 2, 0},
                      AudioContainer{"m4a", ffmpeg::kFeatureAac, "aac", 6, 1024},
                      AudioContainer{"aac", ffmpeg::kFeatureAac, "aac", 6, 2048},
                      AudioContainer{"mp2", ffmpeg::kFeatureMp2, "mp2", 2, 1152},
                      AudioContainer{"ac3", ffmpeg::kFeatureAc3, "ac3", 6, 1536},
                      AudioContainer{"wma", ffmpeg::kFeatureWma, "wmav2", 2, 4096},
                      AudioContainer{"wmaffmpeg", ffmpeg::kFeatureWma, "wmav2", 2, 4096}),
    [](const ::testing::TestParamInfo<AudioContainer>& info) { return std::string(info.param.extension); });

TEST(CFFmpegFormat, VideoContainersPassFfprobe) {
    QUZO2_REQUIRE_TOOL("ffprobe", "ffmpeg");
    struct Container {
        const char* extension;
        int64_t mask;
        const char* codec;
    };
    // Which muxer serves an extension, and so the codec, follows FFmpeg's order of muxers: "mpg" and "ts"
    // go to its MPEG-1 program-stream muxer, whose codec is MPEG-1 video.
    const int64_t mpegBits = ffmpeg::kFeatureMpeg2Video | ffmpeg::kFeatureMpeg1Video;
    const Container containers[] = {
        {"mpg", mpegBits, "mpeg1video"}, {"m2v", ffmpeg::kFeatureMpeg2Video, "mpeg2video"},
        {"ts", mpegBits, "mpeg1video"},  {"m1v", ffmpeg::kFeatureMpeg1Video, "mpeg1video"},
        {"avi", ffmpeg::kFeatureMpeg4, "mpeg4"},           {"h263", ffmpeg::kFeatureMpeg4, "mpeg4"},
        {"3gp", ffmpeg::kFeatureMpeg4, "mpeg4"},           {"mp4", ffmpeg::kFeatureH264, "h264"},
        {"mkv", ffmpeg::kFeatureH264, "h264"},             {"mov", ffmpeg::kFeatureH264, "h264"},
        {"m4v", ffmpeg::kFeatureH264, "h264"},             {"webm", ffmpeg::kFeatureVp9, "vp9"},
        {"vp8", ffmpeg::kFeatureVp8, "vp8"},
    };
    for (const Container& container : containers) {
        SCOPED_TRACE(container.extension);
        const auto path = kiln::test::makeTempDir("ffmpeg") / (std::string("v.") + container.extension);
        common::IQUZOPlugin::SFormatParams params;
        params.videoWidth = 320;
        params.videoHeight = 240;
        params.gopSize = 12;
        params.videoBitRate = 800000;
        params.timeBaseNum = 1;
        params.timeBaseDen = 25;
        auto writer = ffmpegWriter(contextWith(container.mask), path.string(), params);
        ASSERT_NO_THROW(writer->open()) << container.extension;
        EXPECT_EQ(writer->getStreamKind(), CFFmpegFormat::kKindVideo);
        EXPECT_EQ(writer->getWantedImageType(), 4);
        for (int32_t i = 0; i < 30; ++i)
            writer->writeFrame(zimra::create<CTestYV12Picture>(320, 240, i * 5));
        writer->close();
        const auto frames = kiln::test::runTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "0",
                                                 "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                                                 "-of", "default=noprint_wrappers=1", path.string()});
        EXPECT_EQ(frames.out, std::string("codec_name=") + container.codec +
                                  "\nwidth=320\nheight=240\nnb_read_frames=30\n")
            << frames.err;
    }
}

TEST(CFFmpegFormat, RefusalsAndTheirMessages) {
    const auto folder = kiln::test::makeTempDir("ffmpeg");
    // video/mp4 makes a video stream, whose H.264 the AAC bit does not admit.
    auto mp4 = ffmpegWriter(contextWith(ffmpeg::kFeatureAac), (folder / "a.mp4").string(), audioParams(44100, 2));
    EXPECT_EQ(errorOf([&] { mp4->open(); }), "codec not supported by format");
    EXPECT_FALSE(mp4->isOpened());
    auto unknown = ffmpegWriter(contextWith(-1), (folder / "a.xyz").string(), audioParams(44100, 2));
    EXPECT_EQ(errorOf([&] { unknown->open(); }),
              "CFFmpegFormat: could not find output format for  Uri: " + (folder / "a.xyz").string());
    auto four = ffmpegWriter(contextWith(ffmpeg::kFeatureAac), (folder / "a.m4a").string(), audioParams(44100, 4));
    EXPECT_EQ(errorOf([&] { four->open(); }), "CFFmpegFormat: unknown channel layout");
    auto wide = ffmpegWriter(contextWith(ffmpeg::kFeatureMp2), (folder / "a.mp2").string(), audioParams(44100, 2, 3));
    EXPECT_EQ(errorOf([&] { wide->open(); }), "CFFmpegFormat: sample sizes of 24bit are not allowed in ffmpeg");
    auto closed = ffmpegWriter(contextWith(ffmpeg::kFeatureAac), (folder / "a.m4a").string(), audioParams(44100, 2));
    EXPECT_EQ(errorOf([&] { closed->getSampleRate(); }), "call to CFFmpegFormat failed - wrong format");
    EXPECT_EQ(errorOf([&] { closed->writeAudioChunk(chunkOf({1, 2})); }), "call to CFFmpegFormat failed - wrong format");
    closed->close();
}

TEST(CFFmpegFormat, M4aBehindANameSuffixGetsAacAtTheSampleRate) {
    const auto path = kiln::test::makeTempDir("ffmpeg") / "song.m4a_part";
    auto context = contextWith(ffmpeg::kFeatureAac);
    context->setNameSuffix("_part");
    auto writer = ffmpegWriter(context, path.string(), audioParams(48000, 2));
    writer->open();
    EXPECT_EQ(writer->getEncoderName(), "aac");
    EXPECT_EQ(writer->getSampleRate(), 48000);
    EXPECT_EQ(writer->setAudioBitRate(192, -1, -1), 192);
    writeSamples(*writer, testSignal(4800, 2, 48000), 2);
    writer->close();
    EXPECT_EQ(probe(path.string(), "stream=codec_name,time_base"), "codec_name=aac\ntime_base=1/48000\n");
}

TEST(CFFmpegFormat, FeatureBitsAndExtensionLists) {
    EXPECT_TRUE(ffmpeg::isCodecSupported(ffmpeg::kFeatureAac, AV_CODEC_ID_AAC));
    EXPECT_TRUE(ffmpeg::isCodecSupported(ffmpeg::kFeatureAac, AV_CODEC_ID_AAC_LATM));
    EXPECT_FALSE(ffmpeg::isCodecSupported(ffmpeg::kFeatureAac, AV_CODEC_ID_MP3));
    EXPECT_TRUE(ffmpeg::isCodecSupported(ffmpeg::kFeaturePcm, AV_CODEC_ID_PCM_S8_PLANAR));
    EXPECT_FALSE(ffmpeg::isCodecSupported(ffmpeg::kFeaturePcm, AV_CODEC_ID_PCM_S24DAUD - 100));
    EXPECT_TRUE(ffmpeg::isCodecSupported(ffmpeg::kFeatureMpeg4, AV_CODEC_ID_H263P));
    EXPECT_FALSE(ffmpeg::isCodecSupported(0, AV_CODEC_ID_H264));

    auto audioOnly = zimra::create<ffmpeg::CFFmpegPluginExtensions>(common::IQUZOPlugin::kMediaAudio,
                                                                    ffmpeg::kFeatureAac | ffmpeg::kFeatureMp3);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < audioOnly->getExtensionCount(); ++i)
        listed.push_back(utf8(audioOnly->getExtensionAt(i)));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"aac", "m4a", "mp3"}));
    auto both = zimra::create<ffmpeg::CFFmpegPluginExtensions>(3, ffmpeg::kFeatureAac);
    EXPECT_NE(both->findOutputFormat("MP4"), nullptr);
    EXPECT_EQ(both->findOutputFormat("mp3"), nullptr);
}

TEST(CFFmpegFormat, LibvpxOptionsByWidth) {
    struct Case {
        int32_t width;
        int32_t tiles;
        int32_t cpu;
    };
    for (const Case c : {Case{1920, 3, 6}, Case{2560, 5, 8}, Case{3840, 6, 8}, Case{512, 1, 2}, Case{511, 0, 0}}) {
        int32_t tiles = -1;
        int32_t cpu = -1;
        CFFmpegFormat::vp9Options(c.width, tiles, cpu);
        EXPECT_EQ(tiles, c.tiles) << c.width;
        EXPECT_EQ(cpu, c.cpu) << c.width;
    }
    EXPECT_EQ(CFFmpegFormat::vp8CpuUsed(1280), 5);
    EXPECT_EQ(CFFmpegFormat::vp8CpuUsed(300), 0);
    EXPECT_EQ(CFFmpegFormat::vp8CpuUsed(4400), 16);
}

TEST(CFFmpegFormat, EstimatedSizes) {
    auto context = contextWith(-1);
    EXPECT_EQ(ffmpegWriter(context, "file:///a.wav", audioParams(44100, 2))->getEstimatedSizeBytes(60.0),
              10584000 + 1024);
    EXPECT_EQ(ffmpegWriter(context, "file:///a.mp3", audioParams(44100, 2, 2, 128000))->getEstimatedSizeBytes(10.0),
              160000 + 100000);
    EXPECT_EQ(ffmpegWriter(context, "file:///a.wmaffmpeg", audioParams(44100, 2, 2, 128000))->getEstimatedSizeBytes(10.0),
              160000 + 45000);
    EXPECT_EQ(ffmpegWriter(context, "file:///a.m4a", audioParams(44100, 2))->getEstimatedSizeBytes(10.0), -1);
}

TEST(CFFmpegFormat, AFailingStreamIsReported) {
    FailingStreams failing(20000);
    auto writer = ffmpegWriter(contextWith(ffmpeg::kFeaturePcm), "failtest:/full.wav", audioParams(44100, 2));
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    const std::string message = errorOf([&] {
        writeSamples(*writer, testSignal(44100, 2, 44100), 2);
        writer->close();
    });
    EXPECT_NE(message.find("no space left on the test medium"), std::string::npos) << message;
    writer->close();
}

TEST(CFFmpegFormat, TwoPassesShareTheStatisticsFile) {
    QUZO2_REQUIRE_TOOL("ffprobe", "ffmpeg");
    const auto path = kiln::test::makeTempDir("ffmpeg") / "two.avi";
    for (const int32_t pass : {1, 2}) {
        common::IQUZOPlugin::SFormatParams params;
        params.videoWidth = 160;
        params.videoHeight = 120;
        params.gopSize = 10;
        params.videoBitRate = 200000;
        params.timeBaseNum = 1;
        params.timeBaseDen = 25;
        params.passNumber = pass;
        auto writer = ffmpegWriter(contextWith(ffmpeg::kFeatureMpeg4), path.string(), params);
        writer->open();
        for (int32_t i = 0; i < 20; ++i)
            writer->writeFrame(zimra::create<CTestYV12Picture>(160, 120, i * 9));
        writer->close();
        if (pass == 1) {
            EXPECT_GT(std::filesystem::file_size(path.string() + ".twopasslog"), 0u);
        }
    }
    EXPECT_EQ(probe(path.string(), "stream=codec_name"), "codec_name=mpeg4\n");
}
