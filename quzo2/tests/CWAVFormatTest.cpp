// The WAV writer, checked with soxi and Python's wave module.
#include "quzo2/wav/CWAVFormat.h"

#include <gtest/gtest.h>

#include <thread>

#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"

using namespace quzo2;
using namespace quzo2test;

namespace {

zimra::P<wav::CWAVFormat> wavWriter(const zimra::P<audio::IQUZOContextAudio>& context, const std::string& target,
                                    int32_t rate, int32_t channels, int32_t width = 2) {
    return zimra::create<wav::CWAVFormat>(context, "quzo2_wav", zimra::fromUTF8(target), rate, channels, width);
}

// Reads WAV files with Python's wave module (one interpreter for all, it starts slowly): per file a line
// "channels rate width frames" and a line with the frames' bytes as hex.
kiln::test::ToolResult readWithPython(const std::vector<std::string>& files) {
    std::vector<std::string> argv = {"python3", "-c",
                                     "import sys, wave\n"
                                     "for name in sys.argv[1:]:\n"
                                     "    w = wave.open(name)\n"
                                     "    print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes())\n"
                                     "    print(w.readframes(w.getnframes()).hex())\n"};
    argv.insert(argv.end(), files.begin(), files.end());
    return kiln::test::runTool(argv);
}

std::string hexOf(const std::vector<int16_t>& samples) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytesAsString(samples)) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

}  // namespace

TEST(CWAVFormat, FilesReadBackWithSoxiAndPython) {
    QUZO2_REQUIRE_TOOL("soxi", "sox");
    QUZO2_REQUIRE_TOOL("python3", "python3");
    std::vector<std::string> files;
    std::string expected;
    for (const int32_t rate : {44100, 48000}) {
        for (const int32_t channels : {1, 2, 6}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
            const auto path = kiln::test::makeTempDir("wav") / "out.wav";
            auto writer = wavWriter(newContext(), utf8(uriOf(path)), rate, channels);
            writer->open();
            ASSERT_TRUE(writer->isOpened());
            const std::vector<int16_t> samples = testSignal(rate / 10 + 7, channels, rate);
            writeSamples(*writer, samples, channels, 1000);
            writer->close();
            const auto soxi = kiln::test::runTool({"soxi", "-V1", "-r", path.string()});
            EXPECT_EQ(soxi.out, std::to_string(rate) + "\n") << soxi.err;
            const auto frames = kiln::test::runTool({"soxi", "-V1", "-s", path.string()});
            EXPECT_EQ(frames.out, std::to_string(samples.size() / static_cast<size_t>(channels)) + "\n");
            files.push_back(path.string());
            expected += std::to_string(channels) + " " + std::to_string(rate) + " 2 " +
                        std::to_string(samples.size() / static_cast<size_t>(channels)) + "\n" + hexOf(samples) + "\n";
        }
    }
    const auto python = readWithPython(files);
    ASSERT_TRUE(python.ok()) << python.err;
    EXPECT_TRUE(python.out == expected) << "Python's wave module reads other values";
}

TEST(CWAVFormat, HeaderFields) {
    const auto path = kiln::test::makeTempDir("wav") / "h.wav";
    auto writer = wavWriter(newContext(), utf8(uriOf(path)), 44100, 2);
    writer->open();
    writer->writeAudioChunk(chunkOf(std::vector<int16_t>(500, 3)));
    writer->close();
    writer->close();  // a second close does not rewrite the sizes
    const std::vector<unsigned char> file = kiln::test::readFile(path);
    ASSERT_EQ(file.size(), 1044u);
    const auto u32 = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24; };
    const auto u16 = [&](size_t at) { return file[at] | file[at + 1] << 8; };
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 1036);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16);
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 2);
    EXPECT_EQ(u32(24), 44100);
    EXPECT_EQ(u32(28), 176400);
    EXPECT_EQ(u16(32), 4);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    EXPECT_EQ(u32(40), 1000);

    const auto empty = kiln::test::makeTempDir("wav") / "e.wav";
    auto emptyWriter = wavWriter(newContext(), utf8(uriOf(empty)), 44100, 2);
    emptyWriter->open();
    emptyWriter->close();
    const std::vector<unsigned char> emptyFile = kiln::test::readFile(empty);
    ASSERT_EQ(emptyFile.size(), 44u);
    EXPECT_EQ(emptyFile[4], 36);
    EXPECT_EQ(emptyFile[40], 0);
}

TEST(CWAVFormat, DataPastFourGibibytesIsRefusedAndTheSizesStayTrue) {
    FailingStreams streams;
    auto context = newContext();
    auto writer = wavWriter(context, "sinktest:/big.wav", 48000, 2);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    const int32_t chunkBytes = 64 * 1024 * 1024;
    auto chunk = zimra::create<audio::CAudioChunk>(
        0.0, zimra::P<zimra::IMemoryBlock>(zimra::create<zimra::CMemoryBlock>(chunkBytes)));
    int64_t written = 0;
    bool refused = false;
    while (!refused && written < 5ll * 1024 * 1024 * 1024) {
        try {
            writer->writeAudioChunk(chunk);
            written += chunkBytes;
        } catch (const common::CQUZOError& e) {
            refused = true;
            EXPECT_NE(utf8(e.getMessage()).find("4 GiB"), std::string::npos);
        }
    }
    EXPECT_TRUE(refused);
    writer->close();
    EXPECT_EQ(written, 63ll * chunkBytes);
    EXPECT_EQ(streams.sink().keptUInt32(40), static_cast<uint32_t>(written));
    EXPECT_EQ(streams.sink().keptUInt32(4), static_cast<uint32_t>(written + 36));
}

TEST(CWAVFormat, NotOpenAndEstimates) {
    auto context = newContext();
    auto writer = wavWriter(context, utf8(uriOf(kiln::test::makeTempDir("wav") / "no" / "x.wav")), 44100, 2);
    writer->open();
    EXPECT_FALSE(writer->isOpened());
    EXPECT_NE(logOf(*context).find("CWAVFormat: Exception '"), std::string::npos);
    try {
        writer->writeAudioChunk(chunkOf({1, 2}));
        FAIL();
    } catch (const common::CQUZOError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "CWAVFormat: writeAudioChunk failed (format not open)");
    }
    EXPECT_EQ(writer->getEstimatedSizeBytes(2.5), 442024);
    writer->close();
}

TEST(CWAVFormat, AWriteAndACloseFromTwoThreadsLeaveAConsistentFile) {
    const auto path = kiln::test::makeTempDir("wav") / "t.wav";
    auto writer = wavWriter(newContext(), utf8(uriOf(path)), 8000, 1);
    writer->open();
    std::thread producer([&] {
        try {
            for (int i = 0; i < 2000; ++i)
                writer->writeAudioChunk(chunkOf(std::vector<int16_t>(100, static_cast<int16_t>(i))));
        } catch (const common::CQUZOError&) {
            // closed underneath: expected
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    writer->close();
    producer.join();
    const std::vector<unsigned char> file = kiln::test::readFile(path);
    ASSERT_GE(file.size(), 44u);
    const uint32_t dataSize = file[40] | file[41] << 8 | file[42] << 16 | static_cast<uint32_t>(file[43]) << 24;
    EXPECT_EQ(dataSize, file.size() - 44);
    EXPECT_EQ(dataSize % 200, 0u);
}
