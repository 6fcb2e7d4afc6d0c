// The FLAC writer, checked with flac and metaflac.
#include "quzo2/flac/CFLACFormat.h"

#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"

using namespace quzo2;
using namespace quzo2test;

namespace {

zimra::P<flac::CFLACFormat> flacWriter(const zimra::P<audio::IQUZOContextAudio>& context, const std::string& target,
                                       int32_t rate, int32_t channels) {
    return zimra::create<flac::CFLACFormat>(context, "quzo2_flac", zimra::fromUTF8(target), rate, channels, 2);
}

std::string writeFlac(const std::vector<int16_t>& samples, int32_t rate, int32_t channels, const char* name) {
    const auto path = kiln::test::makeTempDir("flac") / name;
    auto writer = flacWriter(newContext(), utf8(uriOf(path)), rate, channels);
    writer->open();
    EXPECT_TRUE(writer->isOpened());
    writeSamples(*writer, samples, channels);
    writer->close();
    return path.string();
}

}  // namespace

TEST(CFLACFormat, LosslessForEveryLayout) {
    QUZO2_REQUIRE_TOOL("flac", "flac");
    QUZO2_REQUIRE_TOOL("metaflac", "flac");
    for (const int32_t rate : {44100, 48000}) {
        for (const int32_t channels : {1, 2, 6}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
            const std::vector<int16_t> samples = testSignal(rate / 2 + 123, channels, rate);
            const std::string file = writeFlac(samples, rate, channels, "out.flac");
            const auto test = kiln::test::runTool({"flac", "-t", "-s", file});
            EXPECT_TRUE(test.ok()) << test.err;
            const auto md5 = kiln::test::runTool({"metaflac", "--show-md5sum", "--show-total-samples",
                                                  "--show-channels", "--show-sample-rate", file});
            const auto expectedMd5 = kiln::test::runTool({"md5sum"}, bytesAsString(samples));
            EXPECT_EQ(md5.out, expectedMd5.out.substr(0, 32) + "\n" + std::to_string(samples.size() / channels) +
                                   "\n" + std::to_string(channels) + "\n" + std::to_string(rate) + "\n");
            const auto decoded = kiln::test::runTool({"flac", "-d", "-s", "-c", "--force-raw-format", "--endian=little",
                                                      "--sign=signed", file});
            ASSERT_TRUE(decoded.ok()) << decoded.err;
            EXPECT_TRUE(decoded.out == bytesAsString(samples)) << "decoded samples differ";
        }
    }
}

TEST(CFLACFormat, MidSideStereoOnlyForTwoChannels) {
    QUZO2_REQUIRE_TOOL("flac", "flac");
    for (const int32_t channels : {1, 2, 6}) {
        // Identical channels: with mid-side coding the encoder picks a side channel for them.
        std::vector<int16_t> samples = testSignal(20000, 1, 44100);
        std::vector<int16_t> same;
        for (int16_t s : samples)
            same.insert(same.end(), static_cast<size_t>(channels), s);
        const std::string file = writeFlac(same, 44100, channels, "ms.flac");
        const auto analysis = kiln::test::runTool({"flac", "-a", "-s", "-c", file});
        ASSERT_TRUE(analysis.ok()) << analysis.err;
        const bool sideCoded = analysis.out.find("channel_assignment=MID_SIDE") != std::string::npos ||
                               analysis.out.find("channel_assignment=LEFT_SIDE") != std::string::npos ||
                               analysis.out.find("channel_assignment=RIGHT_SIDE") != std::string::npos;
        EXPECT_EQ(sideCoded, channels == 2) << channels << " channels";
    }
}

TEST(CFLACFormat, FullScaleAndTrailingBytes) {
    QUZO2_REQUIRE_TOOL("flac", "flac");
    const auto path = kiln::test::makeTempDir("flac") / "edge.flac";
    auto writer = flacWriter(newContext(), utf8(uriOf(path)), 44100, 2);
    writer->open();
    std::vector<int16_t> samples(2048);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i % 3 == 0) ? int16_t{-32768} : int16_t{32767};
    // 4,099 bytes of stereo: 1,024 frames, the last 3 bytes ignored.
    std::vector<uint8_t> bytes(4099, 0xAB);
    std::memcpy(bytes.data(), samples.data(), 4096);
    writer->writeAudioChunk(zimra::create<audio::CAudioChunk>(
        0.0, zimra::P<zimra::IMemoryBlock>(zimra::create<zimra::CMemoryBlock>(4099, bytes.data()))));
    writer->close();
    const auto decoded = kiln::test::runTool(
        {"flac", "-d", "-s", "-c", "--force-raw-format", "--endian=little", "--sign=signed", path.string()});
    ASSERT_TRUE(decoded.ok()) << decoded.err;
    EXPECT_TRUE(decoded.out == std::string(reinterpret_cast<const char*>(samples.data()), 4096));
}

TEST(CFLACFormat, TargetThatCannotBeCreatedLeavesTheWriterClosed) {
    auto context = newContext();
    const auto folder = kiln::test::makeTempDir("flac");
    auto writer = flacWriter(context, utf8(uriOf(folder / "missing" / "a.flac")), 44100, 2);
    writer->open();
    EXPECT_FALSE(writer->isOpened());
    EXPECT_NE(logOf(*context).find("CFLACFormat: error creating output stream ("), std::string::npos);
    try {
        writer->writeAudioChunk(chunkOf({1, 2}));
        FAIL() << "no error";
    } catch (const common::CQUZOError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "error during FLAC encoding");
    }
    writer->close();
    writer->close();
}

TEST(CFLACFormat, AFailingStreamIsReportedNotTakenForSuccess) {
    FailingStreams failing(20000);
    auto context = newContext();
    auto writer = flacWriter(context, "failtest:/full.flac", 44100, 2);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    const std::vector<int16_t> samples = testSignal(44100, 2, 44100);
    EXPECT_THROW(
        {
            writeSamples(*writer, samples, 2);
            writer->close();
        },
        common::CQUZOError);
    EXPECT_NE(logOf(*context).find("CFLACFormat: writeHandler failtest:/full.flac"), std::string::npos);
    writer->close();
}

TEST(CFLACFormat, EstimatedSizes) {
    auto context = newContext();
    EXPECT_EQ(flacWriter(context, "file:///a.flac", 44100, 2)->getEstimatedSizeBytes(60.9), 98125 * 60);
    EXPECT_EQ(flacWriter(context, "file:///a.flac", 11025, 1)->getEstimatedSizeBytes(10.0), 100000 * 10);
    EXPECT_EQ(flacWriter(context, "file:///a.flac", 11025, 6)->getEstimatedSizeBytes(10.0), 100000 * 10);
    EXPECT_EQ(flacWriter(context, "file:///a.flac", 16000, 1)->getEstimatedSizeBytes(1.0), 22500);
    EXPECT_EQ(flacWriter(context, "file:///a.flac", 48000, 3)->getEstimatedSizeBytes(2.0), 815000 / 8 * 2);
}
