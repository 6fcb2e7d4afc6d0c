// The MP3 plug-in loaded as the host loads it (dlopen, its one export), its files checked with ffprobe and
// decoded with ffmpeg.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Quzo2TestSupport.h"
#include "WriterTestSupport.h"
#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "quzo2/common/IPluginExtensions.h"
#include "quzo2/common/IQUZOPlugin.h"
#include "quzo2/common/ISource.h"
#include "zimra/CError.h"
#include "zimra/Cast.h"

using namespace quzo2;
using namespace quzo2test;

namespace {

using PluginCreate = common::IQUZOPlugin** (*)(common::IQUZOPlugin**, common::IQUZOContext*);

// The plug-in library, loaded once for the test program as the host would load it.
PluginCreate pluginCreate() {
    static PluginCreate create = [] {
        const auto path = std::filesystem::path(KILN_BINARY_DIR) / "bin" / "libquzo2_lame.so";
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << dlerror();
        return library ? reinterpret_cast<PluginCreate>(dlsym(library, "quzo2_pluginCreate")) : nullptr;
    }();
    return create;
}

zimra::P<common::IQUZOPlugin> loadPlugin(const zimra::P<audio::IQUZOContextAudio>& context) {
    common::IQUZOPlugin* raw = nullptr;
    EXPECT_EQ(pluginCreate()(&raw, context.get()), &raw);
    return zimra::P<common::IQUZOPlugin>::adopt(raw);
}

zimra::P<audio::IQUZOContextAudio> mp3Context() {
    auto context = newContext();
    context->setFeatureMask(0x8);
    return context;
}

common::IQUZOPlugin::SFormatParams audioParams(int32_t rate, int32_t channels, int32_t width = 2) {
    common::IQUZOPlugin::SFormatParams params;
    params.sampleRate = rate;
    params.channelCount = channels;
    params.bytesPerSample = width;
    return params;
}

zimra::P<common::IAudioFormat> mp3Writer(common::IQUZOPlugin& plugin, const std::filesystem::path& target,
                                         common::IQUZOPlugin::SFormatParams params) {
    auto uri = zimra::create<zimra::CURI>(uriOf(target));
    zimra::P<common::IFormat> format = plugin.tryCreateFormat(*uri, 0x10, false, &params);
    return zimra::P<common::IAudioFormat>(zimra::cast<common::IAudioFormat>(format.get()));
}

std::vector<int16_t> decode(const std::filesystem::path& file, int32_t channels) {
    auto decoded = kiln::test::runTool({"ffmpeg", "-v", "error", "-i", file.string(), "-f", "s16le", "-ac",
                                        std::to_string(channels), "-"});
    EXPECT_TRUE(decoded.ok()) << decoded.err;
    return samplesFromBytes(decoded.out);
}

}  // namespace

TEST(CMP3Format, PluginOffersTheWriterOnlyWhenAskedAndCapable) {
    auto context = mp3Context();
    auto plugin = loadPlugin(context);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(utf8(plugin->getPluginName()), "quzo2_lame");
    EXPECT_EQ(plugin->getValidTypes(), 2);
    EXPECT_EQ(plugin->getValidExtensions(0x10)->getExtensionCount(), 1);
    EXPECT_EQ(utf8(plugin->getValidExtensions(0x10)->getExtensionAt(0)), "mp3");
    EXPECT_EQ(plugin->getValidExtensions(0x2)->getExtensionCount(), 0);
    auto uri = zimra::create<zimra::CURI>(uriOf(kiln::test::makeTempDir("mp3") / "x.mp3"));
    EXPECT_FALSE(plugin->tryCreateSource(*uri, 0x12, false, nullptr));

    struct Case {
        const char* name;
        int32_t kinds;
        common::IQUZOPlugin::SFormatParams params;
        uint32_t size;
        bool created;
    } cases[] = {
        {"stereo", 0x12, audioParams(44100, 2), 120, true},
        {"mono", 0x10, audioParams(48000, 1), 120, true},
        {"no writer bit", 0x2, audioParams(44100, 2), 120, false},
        {"record without the audio fields", 0x10, audioParams(44100, 2), 100, false},
        {"24-bit samples", 0x10, audioParams(44100, 2, 3), 120, false},
        {"six channels", 0x10, audioParams(44100, 6), 120, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.params.size = c.size;
        EXPECT_EQ(bool(plugin->tryCreateFormat(*uri, c.kinds, false, &c.params)), c.created);
    }
    auto incapable = loadPlugin(newContext());
    auto params = audioParams(44100, 2);
    EXPECT_FALSE(incapable->tryCreateFormat(*uri, 0x10, false, &params));
    EXPECT_EQ(incapable->getValidExtensions(0x10)->getExtensionCount(), 0);

    auto writer = mp3Writer(*plugin, kiln::test::makeTempDir("mp3") / "e.mp3", audioParams(44100, 2));
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->getEstimatedSizeBytes(60.0), 100000);
    writer->setAudioBitRate(192000, 0, 0);
    EXPECT_EQ(writer->getEstimatedSizeBytes(10.7), 24000 * 10 + 100000);
    EXPECT_TRUE(writer->isLicenceFree());
    EXPECT_EQ(utf8(writer->getPluginName()), "quzo2_lame");
}

TEST(CMP3Format, FilesPassFfprobeAndDecodeToTheirLength) {
    QUZO2_REQUIRE_TOOL("ffprobe", "ffmpeg");
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    struct Case {
        int32_t rate, channels, bitRate, frames;
    } cases[] = {{44100, 2, 192000, 44100 * 2 + 17}, {48000, 1, 128000, 30011}, {22050, 2, 64000, 22050}};
    auto context = mp3Context();
    auto plugin = loadPlugin(context);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        const auto file = kiln::test::makeTempDir("mp3") / "out.mp3";
        auto writer = mp3Writer(*plugin, file, audioParams(c.rate, c.channels));
        ASSERT_TRUE(writer);
        writer->setAudioBitRate(c.bitRate, 0, 0);
        writer->open();
        ASSERT_TRUE(writer->isOpened());
        const std::vector<int16_t> input = testSignal(c.frames, c.channels, c.rate);
        writeSamples(*writer, input, c.channels, 1000);
        writer->close();
        writer->close();  // the final frames are written once
        EXPECT_FALSE(writer->isOpened());
        EXPECT_THROW(writer->writeAudioChunk(chunkOf(input)), zimra::CError);

        auto probe = kiln::test::runTool({"ffprobe", "-v", "error", "-show_entries",
                                          "stream=codec_name,sample_rate,channels,bit_rate", "-of", "default=nw=1",
                                          file.string()});
        ASSERT_TRUE(probe.ok()) << probe.err;
        EXPECT_NE(probe.out.find("codec_name=mp3\n"), std::string::npos) << probe.out;
        EXPECT_NE(probe.out.find("sample_rate=" + std::to_string(c.rate) + "\n"), std::string::npos) << probe.out;
        EXPECT_NE(probe.out.find("channels=" + std::to_string(c.channels) + "\n"), std::string::npos) << probe.out;
        EXPECT_NE(probe.out.find("bit_rate=" + std::to_string(c.bitRate) + "\n"), std::string::npos) << probe.out;

        const std::vector<int16_t> output = decode(file, c.channels);
        const int64_t frames = int64_t(output.size()) / c.channels;
        // The information frame tells the decoder LAME's delay and padding: exactly the input's length comes back.
        EXPECT_EQ(frames, c.frames);
        // Same loudness: the decoded audio is the input's, not silence or noise.
        double in = 0, out = 0;
        for (int16_t s : input) in += double(s) * s;
        for (int16_t s : output) out += double(s) * s;
        EXPECT_NEAR(std::sqrt(out / double(output.size())) / std::sqrt(in / double(input.size())), 1.0, 0.1);
    }
}

TEST(CMP3Format, StreamFailuresAreReportedNotLost) {
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    auto plugin = loadPlugin(mp3Context());
    auto writer = mp3Writer(*plugin, "/dev/full", audioParams(44100, 2));
    ASSERT_TRUE(writer);
    writer->setAudioBitRate(128000, 0, 0);
    writer->open();
    bool failed = false;
    try {
        writeSamples(*writer, testSignal(44100, 2, 44100), 2, 4410);
        writer->close();
    } catch (const zimra::CError& e) {
        failed = true;
        EXPECT_NE(utf8(e.getMessage()).find("CMP3Format: writing to"), std::string::npos) << utf8(e.getMessage());
    }
    EXPECT_TRUE(failed);
    try {
        writer->close();  // may fail again writing the final frames
    } catch (const zimra::CError&) {
    }
    EXPECT_NO_THROW(writer->close());
    EXPECT_FALSE(writer->isOpened());
}

TEST(CMP3Format, UnopenedWriterRefusesChunks) {
    auto plugin = loadPlugin(mp3Context());
    auto writer = mp3Writer(*plugin, kiln::test::makeTempDir("mp3") / "n.mp3", audioParams(44100, 2));
    try {
        writer->writeAudioChunk(chunkOf(testSignal(10, 2, 44100)));
        ADD_FAILURE() << "no exception";
    } catch (const zimra::CError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "CMP3Format: writeAudioChunk failed (format not open)");
    }
}

TEST(CMP3Format, LibraryExportsOnlyItsCreator) {
    QUZO2_REQUIRE_TOOL("nm", "binutils");
    const auto library = std::filesystem::path(KILN_BINARY_DIR) / "bin" / "libquzo2_lame.so";
    auto listed = kiln::test::runTool({"nm", "-D", "--defined-only", library.string()});
    ASSERT_TRUE(listed.ok()) << listed.err;
    EXPECT_EQ(listed.out.find(" T quzo2_pluginCreate\n") == std::string::npos, false) << listed.out;
    size_t lines = 0;
    for (char ch : listed.out) lines += ch == '\n';
    EXPECT_EQ(lines, 1u) << listed.out;
}
