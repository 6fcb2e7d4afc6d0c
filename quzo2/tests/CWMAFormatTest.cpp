// The WMA writer: the format choice, and files checked with ffprobe and decoded with ffmpeg.
#include "quzo2/wmf/CWMAFormat.h"

#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"
#include "zimra/CFileAccessDeniedError.h"

using namespace quzo2;
using namespace quzo2test;
using wmf::CWMAFormat;

namespace {

zimra::P<CWMAFormat> wmaWriter(const zimra::P<audio::IQUZOContextAudio>& context, const std::string& target,
                               int32_t rate, int32_t channels) {
    return zimra::create<CWMAFormat>(context, "quzo2_wmf", zimra::fromUTF8(target), rate, channels, 2);
}

}  // namespace

TEST(CWMAFormat, FilesPassFfprobeAndKeepEverySample) {
    QUZO2_REQUIRE_TOOL("ffprobe", "ffmpeg");
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    for (const int32_t rate : {44100, 48000}) {
        for (const int32_t channels : {1, 2, 6}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
            const auto path = kiln::test::makeTempDir("wma") / "out.wma";
            auto writer = wmaWriter(newContext(), path.string(), rate, channels);
            writer->open();
            ASSERT_TRUE(writer->isOpened());
            // The codec has two channels at most: six are mixed down to stereo.
            const int32_t written = std::min(channels, 2);
            EXPECT_EQ(writer->getChosenFormat().channels, written);
            EXPECT_EQ(writer->getChosenFormat().sampleRate, rate);
            EXPECT_EQ(writer->getChosenFormat().bitRate, 160000);
            const std::vector<int16_t> samples = testSignal(rate + 500, channels, rate);
            writeSamples(*writer, samples, channels, 2000);
            EXPECT_NEAR(writer->getWrittenTime(), (rate + 500.0) / rate, 1e-9);
            writer->close();
            const auto info = kiln::test::runTool({"ffprobe", "-v", "error", "-show_entries",
                                                   "format=format_name:stream=codec_name,sample_rate,channels,bit_rate",
                                                   "-of", "default=noprint_wrappers=1", path.string()});
            EXPECT_EQ(info.out, "codec_name=wmav2\nsample_rate=" + std::to_string(rate) + "\nchannels=" +
                                    std::to_string(written) + "\nbit_rate=160000\nformat_name=asf\n");
            const auto decoded =
                kiln::test::runTool({"ffmpeg", "-v", "error", "-i", path.string(), "-f", "s16le", "-"});
            const size_t frames = decoded.out.size() / 2 / static_cast<size_t>(written);
            // ASF cannot say where the audio ends: every sample comes out, then at most two frames of padding.
            EXPECT_GE(frames, samples.size() / static_cast<size_t>(channels));
            EXPECT_LE(frames, samples.size() / static_cast<size_t>(channels) + 4096);
        }
    }
}

TEST(CWMAFormat, FormatChoiceFollowsTheSdkRules) {
    using F = CWMAFormat::SFormat;
    // Nearest bit rate; at equal distance, the wanted 44.1 kHz stereo wins over 48 kHz and over mono.
    EXPECT_EQ(CWMAFormat::chooseFormat({F{128000, 2, 48000, 16000}, F{128000, 2, 44100, 16000}}, false, 128000, 0.0,
                                       2, 44100),
              1);
    EXPECT_EQ(CWMAFormat::chooseFormat({F{128000, 1, 44100, 16000}, F{128000, 2, 44100, 16000}}, false, 128000, 0.0,
                                       2, 44100),
              1);
    EXPECT_EQ(CWMAFormat::chooseFormat({F{128000, 2, 44100, 16000}, F{128000, 1, 44100, 16000}}, false, 128000, 0.0,
                                       2, 44100),
              0);
    EXPECT_EQ(CWMAFormat::chooseFormat({F{96000, 2, 44100, 12000}, F{160000, 2, 44100, 20000}, F{192000, 2, 44100, 24000}},
                                       false, 160000, 0.0, 2, 44100),
              1);
    // Variable rate: the average-bytes field nearest to the quality level.
    EXPECT_EQ(CWMAFormat::chooseFormat({F{0, 2, 44100, 50}, F{0, 2, 44100, 75}, F{0, 2, 44100, 90}}, true, 0, 0.75, 2,
                                       44100),
              1);
    EXPECT_EQ(CWMAFormat::chooseFormat({}, false, 128000, 0.0, 2, 44100), -1);

    EXPECT_TRUE(CWMAFormat::isCodecName("Windows Media Audio 9", "Windows Media Audio 9"));
    EXPECT_TRUE(CWMAFormat::isCodecName("Windows Media Audio 9.2", "Windows Media Audio 9"));
    EXPECT_FALSE(CWMAFormat::isCodecName("Windows Media Audio 9.2 Professional", "Windows Media Audio 9"));
    EXPECT_FALSE(CWMAFormat::isCodecName("Windows Media Audio 9 Voice", "Windows Media Audio 9"));
    EXPECT_FALSE(CWMAFormat::isCodecName("Windows Media Audio 9.", "Windows Media Audio 9"));
}

TEST(CWMAFormat, QualityAndBitRateSettings) {
    auto context = newContext();
    auto writer = wmaWriter(context, "file:///a.wma", 44100, 2);
    EXPECT_EQ(writer->setAudioBitRate(128000, 1, 2), 128000);
    EXPECT_EQ(writer->getEstimatedSizeBytes(100.0), 1645000);
    const auto path = kiln::test::makeTempDir("wma") / "q.wma";
    auto quality = wmaWriter(context, path.string(), 44100, 2);
    quality->setAudioQuality(0.75);
    quality->open();
    EXPECT_EQ(quality->getChosenFormat().bitRate, 256000);
    quality->close();
}

TEST(CWMAFormat, FailuresThrowWithTheirStep) {
    auto context = newContext();
    const auto folder = kiln::test::makeTempDir("wma");
    auto missing = wmaWriter(context, (folder / "no" / "a.wma").string(), 44100, 2);
    EXPECT_THROW(missing->open(), common::CQUZOError);
    EXPECT_FALSE(missing->isOpened());
    EXPECT_NE(logOf(*context).find("CWMAFormat: error SetOutputFilename (" + (folder / "no" / "a.wma").string()),
              std::string::npos);
    EXPECT_NE(logOf(*context).find(") - result: -2147467259 line: 225"), std::string::npos);
    EXPECT_THROW(missing->writeAudioChunk(chunkOf({1, 2})), common::CQUZOError);

    FailingStreams failing(30000);
    auto denied = wmaWriter(context, "deniedtest:/a.wma", 44100, 2);
    EXPECT_THROW(denied->open(), zimra::CFileAccessDeniedError);
    EXPECT_NE(logOf(*context).find("CWMAFormat: error SetOutputFilename (deniedtest:/a.wma) - result: -2147024891 line: 225"),
              std::string::npos);

    auto full = wmaWriter(context, "failtest:/full.wma", 44100, 2);
    full->open();
    EXPECT_THROW(writeSamples(*full, testSignal(44100 * 3, 2, 44100), 2), common::CQUZOError);
    EXPECT_NE(logOf(*context).find("CWMAFormat: error WriteSample (failtest:/full.wma)"), std::string::npos);
    // The unfinished file is reported once more at close, and the writer is released all the same.
    EXPECT_THROW(full->close(), common::CQUZOError);
    EXPECT_FALSE(full->isOpened());
    full->close();
}
