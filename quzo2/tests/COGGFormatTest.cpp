// The Ogg Vorbis writer, checked with ogginfo and oggdec.
#include "quzo2/vorbis/COGGFormat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"

using namespace quzo2;
using namespace quzo2test;

namespace {

zimra::P<vorbis::COGGFormat> oggWriter(const zimra::P<audio::IQUZOContextAudio>& context, const std::string& target,
                                       int32_t rate, int32_t channels) {
    return zimra::create<vorbis::COGGFormat>(context, "quzo2_vorbis", zimra::fromUTF8(target), rate, channels, 2);
}

// The correlation of decoded channel `a` with input channel `b`.
double correlation(const std::vector<int16_t>& decoded, const std::vector<int16_t>& input, int32_t channels, int32_t a,
                   int32_t b) {
    double sum = 0.0, da = 0.0, db = 0.0;
    const size_t frames = std::min(decoded.size(), input.size()) / static_cast<size_t>(channels);
    for (size_t f = 0; f < frames; ++f) {
        const double x = decoded[f * static_cast<size_t>(channels) + static_cast<size_t>(a)];
        const double y = input[f * static_cast<size_t>(channels) + static_cast<size_t>(b)];
        sum += x * y;
        da += x * x;
        db += y * y;
    }
    return sum / std::sqrt(da * db + 1e-9);
}

}  // namespace

TEST(COGGFormat, FilesPassOgginfoAndDecodeToTheInputLength) {
    QUZO2_REQUIRE_TOOL("ogginfo", "vorbis-tools");
    QUZO2_REQUIRE_TOOL("oggdec", "vorbis-tools");
    for (const int32_t rate : {44100, 48000}) {
        for (const int32_t channels : {1, 2, 6}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
            const auto path = kiln::test::makeTempDir("ogg") / "out.ogg";
            auto writer = oggWriter(newContext(), utf8(uriOf(path)), rate, channels);
            writer->setAudioQuality(0.4);
            writer->open();
            ASSERT_TRUE(writer->isOpened());
            const std::vector<int16_t> samples = testSignal(rate + 1001, channels, rate);
            writeSamples(*writer, samples, channels, 3000);
            writer->close();
            const auto info = kiln::test::runTool({"ogginfo", path.string()});
            EXPECT_TRUE(info.ok()) << info.out << info.err;
            EXPECT_EQ(info.out.find("WARNING"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("Channels: " + std::to_string(channels)), std::string::npos) << info.out;
            const auto decoded = kiln::test::runTool({"oggdec", "-Q", "-R", "-o", "-", path.string()});
            ASSERT_TRUE(decoded.ok()) << decoded.err;
            const std::vector<int16_t> output = samplesFromBytes(decoded.out);
            EXPECT_EQ(output.size(), samples.size());
            // Raw decoding keeps Vorbis channel order (L C R Ls Rs LFE for six channels, as oggenc's files
            // have it): every input channel must come back in its Vorbis place.
            const std::vector<int32_t> sixChannelOrder = {0, 2, 1, 5, 3, 4};
            for (int32_t c = 0; c < channels; ++c) {
                const int32_t place = channels == 6 ? sixChannelOrder[static_cast<size_t>(c)] : c;
                // libvorbis keeps only the low frequencies of the LFE channel (input channel 3).
                if (channels != 6 || c != 3) {
                    EXPECT_GT(correlation(output, samples, channels, place, c), 0.9) << "channel " << c;
                }
                for (int32_t other = 0; other < channels; ++other) {
                    if (other != c) {
                        EXPECT_LT(std::abs(correlation(output, samples, channels, place, other)), 0.2);
                    }
                }
            }
        }
    }
}

TEST(COGGFormat, HeaderPagesComeFirstWithSerialZero) {
    const auto path = kiln::test::makeTempDir("ogg") / "h.ogg";
    auto writer = oggWriter(newContext(), utf8(uriOf(path)), 44100, 2);
    writer->open();
    writeSamples(*writer, testSignal(44100, 2, 44100), 2);
    writer->close();
    const std::vector<unsigned char> file = kiln::test::readFile(path);
    ASSERT_GT(file.size(), 100u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "OggS");
    EXPECT_EQ(file[5], 2);  // beginning of stream
    EXPECT_EQ(file[14] | file[15] | file[16] | file[17], 0);
    EXPECT_EQ(std::string(file.begin() + 29, file.begin() + 35), "vorbis");
    // The second page holds the comment and code-book packets and has granule position 0.
    const size_t second = 27 + file[26] + [&] {
        size_t body = 0;
        for (size_t i = 0; i < file[26]; ++i)
            body += file[27 + i];
        return body;
    }();
    EXPECT_EQ(std::string(file.begin() + static_cast<long>(second), file.begin() + static_cast<long>(second) + 4),
              "OggS");
    for (size_t i = 6; i < 14; ++i)
        EXPECT_EQ(file[second + i], 0);
}

TEST(COGGFormat, BitRatesAndQuality) {
    auto context = newContext();
    auto writer = oggWriter(context, "file:///a.ogg", 44100, 2);
    EXPECT_EQ(writer->setAudioBitRate(128, -1, -1), 128000);
    EXPECT_EQ(writer->getEffectiveBitRate(), 128000);
    EXPECT_EQ(writer->getEstimatedSizeBytes(10.9), 160000);
    EXPECT_EQ(writer->setAudioBitRate(128, 128, 0), 128000);
    EXPECT_EQ(writer->setAudioBitRate(20000, -1, -1), 20000);
    EXPECT_EQ(writer->getEffectiveBitRate(), 30000);
    EXPECT_EQ(oggWriter(context, "file:///a.ogg", 44100, 1)->setAudioBitRate(20000, -1, -1), 20000);
    auto mono = oggWriter(context, "file:///a.ogg", 44100, 1);
    mono->setAudioBitRate(20000, -1, -1);
    EXPECT_EQ(mono->getEffectiveBitRate(), 20000);
    auto unset = oggWriter(context, "file:///a.ogg", 44100, 2);
    EXPECT_EQ(unset->getEstimatedSizeBytes(10.0), 0);
    unset->setAudioQuality(0.0);
    EXPECT_EQ(unset->getEffectiveQuality(), 1.0);
    unset->setAudioQuality(0.4);
    EXPECT_EQ(unset->getEffectiveQuality(), 0.4);
}

TEST(COGGFormat, ManagedModeReachesTheFile) {
    QUZO2_REQUIRE_TOOL("ogginfo", "vorbis-tools");
    const auto path = kiln::test::makeTempDir("ogg") / "m.ogg";
    auto writer = oggWriter(newContext(), utf8(uriOf(path)), 44100, 2);
    writer->setAudioBitRate(128, -1, -1);
    writer->open();
    writeSamples(*writer, testSignal(44100 * 3, 2, 44100), 2);
    writer->close();
    const auto info = kiln::test::runTool({"ogginfo", path.string()});
    EXPECT_NE(info.out.find("Nominal bitrate: 128.000000 kb/s"), std::string::npos) << info.out;
}

TEST(COGGFormat, FailuresAreReported) {
    auto context = newContext();
    auto writer = oggWriter(context, utf8(uriOf(kiln::test::makeTempDir("ogg") / "no" / "x.ogg")), 44100, 2);
    writer->open();
    EXPECT_FALSE(writer->isOpened());
    EXPECT_NE(logOf(*context).find("COGGFormat: error creating output stream ("), std::string::npos);
    try {
        writer->writeAudioChunk(chunkOf({1, 2}));
        FAIL();
    } catch (const common::CQUZOError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "COGGFormat: writeAudioChunk failed (format not open)");
    }
    writer->close();
    writer->close();

    FailingStreams failing(6000);
    auto full = oggWriter(context, "failtest:/full.ogg", 44100, 2);
    full->open();
    ASSERT_TRUE(full->isOpened());
    EXPECT_THROW(
        {
            writeSamples(*full, testSignal(44100 * 2, 2, 44100), 2);
        },
        zimra::CException);
    // Finishing the file fails as well; the writer is released all the same and a second close is quiet.
    EXPECT_THROW(full->close(), zimra::CException);
    EXPECT_FALSE(full->isOpened());
    full->close();
}
