// The AAC audio source: vexaAAC loaded with dlopen as the engine loads it, and the FFmpeg source behind it,
// against files the ffmpeg command line makes and decodes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Quzo2TestSupport.h"
#include "WriterTestSupport.h"
#include "quzo2/common/CAudioInStream.h"
#include "quzo2/common/CAudioStreamInfos.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/ffmpeg/CFFmpegVideo.h"
#include "vexaAAC/ZOPAudioSource.h"
#include "zimra/CDataInStream.h"
#include "zimra/CURI.h"

using namespace quzo2;
using namespace quzo2test;
namespace fs = std::filesystem;

namespace {

constexpr int kSeconds = 3;

// A stereo test tone of three seconds, rising in pitch so that no stretch of it repeats, in the given container, made by ffmpeg.
fs::path makeFile(const std::string& name, const std::vector<std::string>& codecArgs) {
    const fs::path dir = kiln::test::makeTempDir("aac");
    const fs::path file = dir / name;
    if (fs::exists(file)) return file;
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                     "aevalsrc=0.5*sin(2*PI*(300+200*t)*t)+0.1*sin(2*PI*3000*t)|0.4*sin(2*PI*(500+150*t)*t):s=44100:d=" +
                                         std::to_string(kSeconds)};
    argv.insert(argv.end(), codecArgs.begin(), codecArgs.end());
    argv.push_back(file.string());
    auto made = kiln::test::runTool(argv);
    EXPECT_TRUE(made.ok()) << made.err;
    return file;
}

// What ffmpeg decodes, as the 16-bit stereo samples the source hands out: 16-bit decoders as they are, float
// decoders through the source's documented soft knee and the converter's top 16 bits.
std::vector<int16_t> reference(const fs::path& file, bool floatDecoder) {
    if (!floatDecoder) {
        auto decoded = kiln::test::runTool({"ffmpeg", "-v", "error", "-i", file.string(), "-f", "s16le", "-"});
        EXPECT_TRUE(decoded.ok()) << decoded.err;
        return samplesFromBytes(decoded.out);
    }
    auto decoded = kiln::test::runTool({"ffmpeg", "-v", "error", "-i", file.string(), "-f", "f32le", "-"});
    EXPECT_TRUE(decoded.ok()) << decoded.err;
    std::vector<int16_t> samples(decoded.out.size() / 4);
    for (size_t i = 0; i < samples.size(); ++i) {
        float x;
        std::memcpy(&x, decoded.out.data() + i * 4, 4);
        samples[i] = static_cast<int16_t>(ffmpeg::CFFmpegVideo::floatSampleToInt32(x) >> 16);
    }
    return samples;
}

zimra::P<ffmpeg::CFFmpegVideo> openSource(const fs::path& file) {
    auto context = newContext();
    context->setFeatureMask(0x1000 | 0x8 | 0x80);
    auto uri = zimra::create<zimra::CURI>(uriOf(file));
    auto source = zimra::create<ffmpeg::CFFmpegVideo>(context, zimra::String(u"quzo2_ffmpeg"), *uri, 44100, 2, 2,
                                                      false, true);
    source->open();
    return source;
}

std::vector<int16_t> readAll(zimra::IInStream& in, int32_t piece = 4096) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer(static_cast<size_t>(piece));
    for (;;) {
        const int32_t n = in.read(buffer.data(), piece);
        EXPECT_GE(n, 0);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    }
    return samplesFromBytes(std::string(bytes.begin(), bytes.end()));
}

struct Format {
    const char* name;
    std::vector<std::string> args;
    bool floatDecoder;
};

const std::vector<Format>& formats() {
    static const std::vector<Format> list = {
        {"tone.m4a", {"-c:a", "aac", "-b:a", "128k"}, true},
        {"tone.aac", {"-c:a", "aac", "-b:a", "128k", "-f", "adts"}, true},
        {"tone.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}, true},
        {"tone.flac", {"-c:a", "flac", "-sample_fmt", "s16"}, false},
    };
    return list;
}

using CreateSource = vexaAAC::IZOPAudioSource* (*)();

CreateSource createSource() {
    static CreateSource create = [] {
        const auto path = fs::path(KILN_BINARY_DIR) / "bin" / "libvexaAAC.so";
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << dlerror();
        return library ? reinterpret_cast<CreateSource>(dlsym(library, "ZOPCreateAudioSource")) : nullptr;
    }();
    return create;
}

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

TEST(CFFmpegVideo, DecodesEveryFormatToFfmpegsSamples) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    for (const Format& f : formats()) {
        SCOPED_TRACE(f.name);
        const fs::path file = makeFile(f.name, f.args);
        const std::vector<int16_t> expected = reference(file, f.floatDecoder);
        auto source = openSource(file);
        EXPECT_NEAR(source->getDuration(), kSeconds, 0.2);  // raw ADTS has only an estimate
        auto in = zimra::create<common::CAudioInStream>(newContext(), zimra::P<common::IAudioSource>(source.get()));
        const std::vector<int16_t> got = readAll(*in, 4000);
        // Every sample ffmpeg gives, the first frame included, in order.
        ASSERT_EQ(got.size(), expected.size());
        int worst = 0;
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(expected[i])));
        EXPECT_LE(worst, 1);
        EXPECT_TRUE(in->isEndOfStream());
        EXPECT_EQ(in->read(got.empty() ? nullptr : const_cast<int16_t*>(got.data()), 4), 0);
    }
}

TEST(CFFmpegVideo, SeeksToATableOfPositions) {
    for (const Format& f : formats()) {
        SCOPED_TRACE(f.name);
        const fs::path file = makeFile(f.name, f.args);
        const std::vector<int16_t> expected = reference(file, f.floatDecoder);
        auto source = openSource(file);
        for (double t : {1.25, 0.5, 2.5, 0.0, 2.0}) {
            SCOPED_TRACE(t);
            source->skipToTime(t);
            // Straight from the source: a byte reader would still hold bytes from before the seek.
            std::vector<int16_t> piece;
            while (piece.size() < 6144) {
                auto chunk = source->getNextAudioChunk();
                ASSERT_TRUE(chunk);
                const auto* samples = reinterpret_cast<const int16_t*>(chunk->getData());
                piece.insert(piece.end(), samples, samples + chunk->getSize() / 2);
            }
            // Where the piece sits in ffmpeg's decoding: at t, or at most one codec frame after it. Located by
            // its part after the first 1152 frames: a lossy decoder's first frame after a seek may differ a
            // little (its noise generator is not reset).
            const size_t skipFrames = 1152, span = 2048;
            const int tolerance = f.floatDecoder ? 64 : 0;
            int64_t found = -1;
            for (size_t at = 0; at + 2 * skipFrames + span <= expected.size() && found < 0; at += 2) {
                bool same = true;
                for (size_t i = 0; i < span && same; ++i)
                    same = std::abs(int(piece[2 * skipFrames + i]) - int(expected[at + 2 * skipFrames + i])) <= tolerance;
                if (same) found = int64_t(at / 2);
            }
            ASSERT_GE(found, 0);
            const int64_t wanted = int64_t(std::llround(t * 44100));
            // Items are whole codec frames placed by their packets' times: within one frame of t (FLAC's
            // frames are the longest here, 4608 samples).
            EXPECT_GE(found, wanted - 1152);
            EXPECT_LE(found, wanted + 4608);
        }
    }
}

TEST(CFFmpegVideo, FloatSamplesBeyondFullScaleAreClamped) {
    struct Case {
        float x;
        int64_t low, high;
    } cases[] = {{0.0f, 0, 0},
                 {1.0f, 1848600000, 1848700000},
                 {0.5f, 943500000, 943600000},
                 {-1.0f, -1848700000, -1848600000},
                 {1.2f, 2147483647, 2147483647},
                 {-3.0f, -2147483648LL, -2147483648LL}};
    for (const Case& c : cases) {
        const int64_t v = ffmpeg::CFFmpegVideo::floatSampleToInt32(c.x);
        EXPECT_GE(v, c.low) << c.x;
        EXPECT_LE(v, c.high) << c.x;
    }
}

TEST(CFFmpegVideo, RefusesDamagedAndUnadmittedFilesCleanly) {
    const fs::path good = makeFile("tone.m4a", formats()[0].args);
    const auto bytes = kiln::test::readFile(good);
    const fs::path dir = kiln::test::makeTempDir("damaged");
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
    } cases[] = {
        {"empty.m4a", {}},
        {"garbage.m4a", std::vector<uint8_t>(4000, 0x5a)},
        {"head.m4a", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 300)},
        {"half.m4a", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2))},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        kiln::test::writeFile(dir / c.name, c.content.data(), c.content.size());
        try {
            auto source = openSource(dir / c.name);
            auto in = zimra::create<common::CAudioInStream>(newContext(), zimra::P<common::IAudioSource>(source.get()));
            const auto got = readAll(*in);
            EXPECT_LE(got.size(), size_t(kSeconds * 44100 * 2));
        } catch (const zimra::CError& e) {
            EXPECT_FALSE(utf8(e.getMessage()).empty());
        }
    }
    // A context that does not admit AAC refuses the file.
    auto context = newContext();
    auto uri = zimra::create<zimra::CURI>(uriOf(good));
    auto source = zimra::create<ffmpeg::CFFmpegVideo>(context, zimra::String(u"quzo2_ffmpeg"), *uri, 44100, 2, 2,
                                                      false, true);
    try {
        source->open();
        ADD_FAILURE() << "opened";
    } catch (const zimra::CError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "codec in file not supported");
    }
}

TEST(CAudioStreamInfos, RoundTripsAndReplaces) {
    auto list = zimra::create<common::CAudioStreamInfos>();
    list->add(zimra::create<common::CAudioInfo>(2, zimra::String(u"ger"), zimra::String()));
    list->add(zimra::create<common::CAudioInfo>(5, zimra::String(u"eng"), zimra::String(u"Director")));
    const auto bytes = serialized(*list);
    EXPECT_EQ(bytes.size(), 4u + 2 * (4 + 4 + 3 + 4) + 8);
    auto copy = zimra::create<common::CAudioStreamInfos>();
    copy->add(zimra::create<common::CAudioInfo>());
    ASSERT_TRUE(copy->deserialize(*dataStreamOf(bytes)));
    ASSERT_EQ(copy->getCount(), 2);
    EXPECT_EQ(copy->getAudioInfo(0)->getIndex(), 2);
    EXPECT_EQ(utf8(copy->getAudioInfo(0)->getLanguage()), "ger");
    EXPECT_EQ(utf8(copy->getAudioInfo(1)->getName()), "Director");
    EXPECT_FALSE(copy->getAudioInfo(2));
    auto empty = zimra::create<common::CAudioStreamInfos>();
    EXPECT_EQ(serialized(*empty).size(), 4u);
}

TEST(VexaAAC, SourceObjectAnswersItsInterfacesAndTexts) {
    vexaAAC::IZOPAudioSource* source = createSource()();
    ASSERT_NE(source, nullptr);
    int32_t size = 0;
    EXPECT_EQ(source->getName(nullptr, &size), vexaAAC::S_OK);
    EXPECT_EQ(size, 30);
    std::vector<char16_t> text(15);
    char16_t* buffer = text.data();
    EXPECT_EQ(source->getName(&buffer, &size), vexaAAC::S_OK);
    EXPECT_EQ(std::u16string(text.data()), u"AACAudioSource");

    void* out = nullptr;
    ASSERT_EQ(source->QueryInterface(vexaAAC::IID_IZOPFileTypeSet, &out), vexaAAC::S_OK);
    auto* set = static_cast<vexaAAC::IZOPFileTypeSet*>(out);
    int32_t count = 0;
    EXPECT_EQ(set->getFileTypeCount(&count), vexaAAC::S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(set->getFileTypeCount(nullptr), vexaAAC::E_INVALIDARG);
    vexaAAC::IZOPFileType* type = nullptr;
    EXPECT_EQ(set->getFileType(1, &type), vexaAAC::E_INVALIDARG);
    ASSERT_EQ(set->getFileType(0, &type), vexaAAC::S_OK);
    EXPECT_EQ(type->getDescription(nullptr, &size), vexaAAC::S_OK);
    EXPECT_EQ(size, 26);
    EXPECT_EQ(type->getExtension(0, nullptr, &size), vexaAAC::S_OK);
    EXPECT_EQ(size, 10);
    ASSERT_EQ(type->QueryInterface(vexaAAC::IID_IZOPAudioSource, &out), vexaAAC::S_OK);
    EXPECT_EQ(out, static_cast<void*>(source));
    EXPECT_EQ(source->QueryInterface(vexaAAC::IID_IZOPAudioStream, &out), vexaAAC::E_NOINTERFACE);
    // Three references taken above, one from creation: four releases, the last frees.
    EXPECT_EQ(type->Release(), 1);
    EXPECT_EQ(set->Release(), 1);
    EXPECT_EQ(source->Release(), 1);
    EXPECT_EQ(source->Release(), 0);
}

TEST(VexaAAC, StreamsM4aFilesAsCdAudio) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = makeFile("tone.m4a", formats()[0].args);
    const std::vector<int16_t> expected = reference(file, true);
    vexaAAC::IZOPAudioSource* source = createSource()();
    ASSERT_NE(source, nullptr);
    vexaAAC::IZOPAudioStream* stream = nullptr;
    struct Refused {
        std::string uri;
        int32_t result;
    } refused[] = {{"file:///E:/Music/a.mp4", vexaAAC::E_UNSUPPORTED_URI},
                   {"file:///E:/Music/a", vexaAAC::E_UNSUPPORTED_URI},
                   {"http://example.invalid/a.m4a", vexaAAC::E_UNSUPPORTED_URI},
                   {utf8(uriOf(file.parent_path() / "missing.m4a")), vexaAAC::E_FAIL}};
    for (const Refused& r : refused) {
        EXPECT_EQ(source->createAudioStream(wide(r.uri).c_str(), nullptr, &stream), r.result) << r.uri;
        EXPECT_EQ(stream, nullptr);
    }
    auto log = zimra::create<common::CLogManager>(zimra::String(u"log"));
    ASSERT_EQ(source->createAudioStream(wide(utf8(uriOf(file))).c_str(), log.get(), &stream), vexaAAC::S_OK);
    source->Release();  // streams live on after their source

    uint64_t duration = 0;
    int64_t length = 0;
    EXPECT_EQ(stream->getDuration(&duration), vexaAAC::S_OK);
    EXPECT_EQ(stream->getLength(&length), vexaAAC::S_OK);
    EXPECT_NEAR(double(duration), kSeconds * 1000.0, 50);
    EXPECT_EQ(length % 4, 0);
    EXPECT_NEAR(double(length), kSeconds * 44100.0 * 4, 44100.0 * 4 * 0.05);

    std::vector<int16_t> got;
    std::vector<int16_t> piece(2205);
    for (;;) {
        int32_t n = -1;
        vexaAAC::ZOPFormat format{};
        ASSERT_EQ(stream->read(piece.data(), 4410, &n, &format), vexaAAC::S_OK);
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_EQ(format.sampleRate, 44100);
        if (n == 0) break;
        got.insert(got.end(), piece.begin(), piece.begin() + n / 2);
    }
    int32_t flag = -1;
    EXPECT_EQ(stream->isEOF(&flag), vexaAAC::S_OK);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(got.size(), expected.size()) << "no frame lost, the first one included";
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(expected[i])));
    EXPECT_LE(worst, 1);

    // After close the next read starts at the beginning again; a skip moves one second.
    EXPECT_EQ(stream->close(), vexaAAC::S_OK);
    int32_t n = 0;
    ASSERT_EQ(stream->read(piece.data(), 4410, &n, nullptr), vexaAAC::S_OK);
    EXPECT_EQ(std::vector<int16_t>(piece.begin(), piece.begin() + 100), std::vector<int16_t>(got.begin(), got.begin() + 100));
    EXPECT_EQ(stream->skipSecond(&n, nullptr), vexaAAC::S_OK);
    EXPECT_EQ(n, 176400);
    EXPECT_EQ(stream->hasError(&flag), vexaAAC::S_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(stream->Release(), 0);
}

TEST(VexaAAC, DamagedFileFailsToOpen) {
    const fs::path dir = kiln::test::makeTempDir("damaged");
    kiln::test::writeText(dir / "bad.m4a", std::string(5000, 'x'));
    vexaAAC::IZOPAudioSource* source = createSource()();
    vexaAAC::IZOPAudioStream* stream = nullptr;
    EXPECT_EQ(source->createAudioStream(wide(utf8(uriOf(dir / "bad.m4a"))).c_str(), nullptr, &stream), vexaAAC::E_FAIL);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(source->Release(), 0);
}
