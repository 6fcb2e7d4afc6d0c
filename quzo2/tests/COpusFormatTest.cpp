// The Ogg Opus writer, checked with opusinfo and opusdec.
#include "quzo2/opus/COpusFormat.h"

#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/opus/COpusHeader.h"
#include "quzo2/opus/COpusTags.h"

using namespace quzo2;
using namespace quzo2test;

namespace {

zimra::P<opus::COpusFormat> opusWriter(const zimra::P<audio::IQUZOContextAudio>& context, const std::string& target,
                                       int32_t rate, int32_t channels) {
    return zimra::create<opus::COpusFormat>(context, "quzo2_opus", zimra::fromUTF8(target), rate, channels, 2);
}

struct OggPage {
    uint8_t flags;
    int64_t granule;
    uint32_t serial;
    std::vector<uint8_t> body;
};

std::vector<OggPage> pagesOf(const std::vector<unsigned char>& file) {
    std::vector<OggPage> pages;
    size_t at = 0;
    while (at + 27 <= file.size() && std::memcmp(file.data() + at, "OggS", 4) == 0) {
        OggPage page;
        page.flags = file[at + 5];
        std::memcpy(&page.granule, file.data() + at + 6, 8);
        std::memcpy(&page.serial, file.data() + at + 14, 4);
        const size_t segments = file[at + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += file[at + 27 + i];
        const size_t start = at + 27 + segments;
        page.body.assign(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(start + body));
        pages.push_back(page);
        at = start + body;
    }
    return pages;
}

std::string writeOpus(const std::vector<int16_t>& samples, int32_t rate, int32_t channels) {
    const auto path = kiln::test::makeTempDir("opus") / "out.opus";
    auto context = newContext();
    auto writer = opusWriter(context, utf8(uriOf(path)), rate, channels);
    writer->setAudioBitRate(96000, -1, -1);
    writer->open();
    EXPECT_TRUE(writer->isOpened()) << logOf(*context);
    writeSamples(*writer, samples, channels, 1234);
    writer->close();
    return path.string();
}

}  // namespace

TEST(COpusFormat, FilesPassOpusinfoAndDecodeToTheInputLength) {
    QUZO2_REQUIRE_TOOL("opusinfo", "opus-tools");
    QUZO2_REQUIRE_TOOL("opusdec", "opus-tools");
    for (const int32_t rate : {44100, 48000}) {
        for (const int32_t channels : {1, 2}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
            const std::vector<int16_t> samples = testSignal(rate + 777, channels, rate);
            const std::string file = writeOpus(samples, rate, channels);
            const auto info = kiln::test::runTool({"opusinfo", file});
            EXPECT_TRUE(info.ok()) << info.out << info.err;
            EXPECT_EQ(info.out.find("WARNING"), std::string::npos) << info.out;
            // Decoded at the input's own rate (opusdec takes it from the header), every sample is there.
            const auto decoded = kiln::test::runTool({"opusdec", "--quiet", "--rate", std::to_string(rate), file, "-"});
            ASSERT_TRUE(decoded.ok()) << decoded.err;
            EXPECT_EQ(decoded.out.size(), samples.size() * 2);
            // At 48 kHz, the decoder's own rate, the granule positions alone decide the length.
            const auto native = kiln::test::runTool({"opusdec", "--quiet", "--rate", "48000", file, "-"});
            const size_t frames = samples.size() / static_cast<size_t>(channels);
            EXPECT_EQ(native.out.size() / 2 / static_cast<size_t>(channels),
                      (frames * 48000 + static_cast<size_t>(rate) - 1) / static_cast<size_t>(rate));
        }
    }
}

TEST(COpusFormat, MoreThanTwoChannelsAreRefusedAtOpen) {
    auto context = newContext();
    auto writer = opusWriter(context, utf8(uriOf(kiln::test::makeTempDir("opus") / "six.opus")), 48000, 6);
    writer->open();
    EXPECT_FALSE(writer->isOpened());
    EXPECT_NE(logOf(*context).find("COpusFormat: opus_encoder_create returned '-1'"), std::string::npos)
        << logOf(*context);
    EXPECT_THROW(writer->writeAudioChunk(chunkOf(std::vector<int16_t>(12, 0))), common::CQUZOError);
    writer->close();
}

TEST(COpusFormat, IdentificationAndCommentHeaders) {
    const std::vector<uint8_t> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 0x01, 0x02,
                                       0x38, 0x01, 0x44, 0xAC, 0x00, 0x00, 0x00, 0x00, 0x00};
    zimra::P<zimra::IMemoryBlock> packet = zimra::create<opus::COpusHeader>(2, 44100, 312)->getPacket();
    EXPECT_EQ(std::vector<uint8_t>(packet->getData(), packet->getData() + packet->getSize()), head);

    auto tags = zimra::create<opus::COpusTags>("libopus 1.2.1");
    tags->addTag("ENCODER", "Corvane Velmora 2");
    zimra::P<zimra::IMemoryBlock> comments = tags->getPacket();
    ASSERT_EQ(comments->getSize(), 764);
    const std::string text(reinterpret_cast<const char*>(comments->getData()), 58);
    EXPECT_EQ(text, std::string("OpusTags\x0d\0\0\0libopus 1.2.1\x01\0\0\0\x19\0\0\0ENCODER=Corvane Velmora 2", 58));
    for (int32_t i = 58; i < 764; ++i)
        ASSERT_EQ(comments->getData()[i], 0);

    // In a written file: the look-ahead of the 48 kHz encoder, the input rate, the encoder tag.
    const std::string file = writeOpus(testSignal(4410, 2, 44100), 44100, 2);
    const std::vector<OggPage> pages = pagesOf(kiln::test::readFile(file));
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0].flags, 2);
    EXPECT_EQ(pages[0].body, head);
    EXPECT_EQ(std::string(pages[1].body.begin(), pages[1].body.begin() + 8), "OpusTags");
    EXPECT_EQ((pages[1].body.size() + 1) % 255, 0u);
    EXPECT_EQ(pages.back().flags & 4, 4);
}

TEST(COpusFormat, GranulePositionsCountThePreSkipAndEndWithTheSamples) {
    const auto path = kiln::test::makeTempDir("opus") / "g.opus";
    auto writer = opusWriter(newContext(), utf8(uriOf(path)), 48000, 1);
    writer->setAudioBitRate(64000, -1, -1);
    writer->open();
    writer->close();  // right after open: one silent frame at the end of stream, no samples
    const std::vector<OggPage> empty = pagesOf(kiln::test::readFile(path));
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[2].granule, 312);
    EXPECT_EQ(empty[2].flags, 4);

    // 2,880 + 100 samples and the pre-skip: two frames; the last page ends 412 samples into the second.
    auto more = opusWriter(newContext(), utf8(uriOf(path)), 48000, 1);
    more->setAudioBitRate(64000, -1, -1);
    more->open();
    more->writeAudioChunk(chunkOf(std::vector<int16_t>(2980, 1000)));
    more->close();
    const std::vector<OggPage> pages = pagesOf(kiln::test::readFile(path));
    EXPECT_EQ(pages.back().granule, 312 + 2980);
    EXPECT_NE(pages[0].serial, empty[0].serial);
}

TEST(COpusFormat, RatesAndBitRates) {
    auto context = newContext();
    const std::pair<int32_t, int32_t> rates[] = {{44100, 48000}, {48000, 48000}, {32000, 24000}, {24000, 24000},
                                                 {22050, 16000}, {11025, 8000}, {12000, 12000}};
    for (const auto& [input, encoder] : rates)
        EXPECT_EQ(opusWriter(context, "file:///a.opus", input, 2)->getEncoderSampleRate(), encoder) << input;
    auto writer = opusWriter(context, "file:///a.opus", 44100, 2);
    EXPECT_EQ(writer->setAudioBitRate(64, -1, -1), 6000);
    EXPECT_EQ(writer->setAudioBitRate(96000, -1, -1), 96000);
    EXPECT_EQ(writer->setAudioBitRate(600000, -1, -1), 510000);
    EXPECT_EQ(writer->getEstimatedSizeBytes(100.0), 0);
    EXPECT_EQ(utf8(opus::COpusFormat::errorText(-1)), "\tOne or more invalid/out of range arguments.");
    EXPECT_EQ(utf8(opus::COpusFormat::errorText(-9)), "Unknown error");
}

TEST(COpusFormat, PreSkipIsCountedAtFortyEightKilohertz) {
    QUZO2_REQUIRE_TOOL("opusdec", "opus-tools");
    const auto path = kiln::test::makeTempDir("opus") / "s.opus";
    auto writer = opusWriter(newContext(), utf8(uriOf(path)), 24000, 1);
    writer->setAudioBitRate(32000, -1, -1);
    writer->open();
    const std::vector<int16_t> samples = testSignal(24000, 1, 24000);
    writeSamples(*writer, samples, 1);
    writer->close();
    const std::vector<OggPage> pages = pagesOf(kiln::test::readFile(path));
    uint16_t preSkip = 0;
    std::memcpy(&preSkip, pages[0].body.data() + 10, 2);
    EXPECT_EQ(preSkip, writer->getPreSkip());
    EXPECT_EQ(pages.back().granule, preSkip + 48000);
    const auto decoded = kiln::test::runTool({"opusdec", "--quiet", "--rate", "24000", path.string(), "-"});
    EXPECT_EQ(decoded.out.size(), samples.size() * 2);
}

TEST(COpusFormat, FailingStreamIsReported) {
    FailingStreams failing(3000);
    auto context = newContext();
    auto writer = opusWriter(context, "failtest:/full.opus", 48000, 2);
    writer->setAudioBitRate(128000, -1, -1);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    EXPECT_THROW(
        {
            writeSamples(*writer, testSignal(48000 * 2, 2, 48000), 2);
            writer->close();
        },
        zimra::CException);
    writer->close();
    EXPECT_FALSE(writer->isOpened());
}
