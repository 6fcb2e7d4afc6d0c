// The FFmpeg source's pictures against what the ffmpeg command line decodes from the same files: plain, scaled,
// turned by the file's display matrix, deinterlaced; positioning; the silence that stands in for short audio;
// reading ahead on a thread; damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Quzo2TestSupport.h"
#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/CRGBPicture.h"
#include "quzo2/common/CYV12Picture.h"
#include "quzo2/ffmpeg/CFFmpegVideo.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"

using namespace quzo2;
using namespace quzo2test;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 160, kHeight = 120, kFrames = 50;
constexpr int64_t kH264 = 0x1, kAAC = 0x1000;

// Two seconds of moving test pictures at 25 frames per second (H.264 with B-frames, so frames come out of the
// decoder in another order than their packets), with a tone of `audioSeconds` (none for 0).
fs::path makeVideo(const std::string& name, double audioSeconds, const std::vector<std::string>& extra = {},
                   const std::string& size = "160x120", int seconds = 2) {
    const fs::path file = kiln::test::makeTempDir("video") / name;
    if (fs::exists(file)) return file;
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                     "testsrc2=size=" + size + ":rate=25:d=" + std::to_string(seconds)};
    if (audioSeconds > 0) {
        argv.insert(argv.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:d=" + std::to_string(audioSeconds),
                                 "-c:a", "aac", "-b:a", "96k"});
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-preset", "veryfast", file.string()});
    auto made = kiln::test::runTool(argv);
    EXPECT_TRUE(made.ok()) << made.err;
    return file;
}

// ffmpeg's decoding as raw frames of the given layout, after an optional filter.
std::vector<std::string> referenceFrames(const fs::path& file, const std::string& pixelFormat, int frameBytes,
                                         const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv = {"ffmpeg", "-v", "error"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-i", file.string(), "-an", "-vsync", "passthrough", "-f", "rawvideo", "-pix_fmt",
                             pixelFormat, "-"});
    auto decoded = kiln::test::runTool(argv);
    EXPECT_TRUE(decoded.ok()) << decoded.err;
    std::vector<std::string> frames;
    for (size_t at = 0; at + size_t(frameBytes) <= decoded.out.size(); at += size_t(frameBytes))
        frames.push_back(decoded.out.substr(at, size_t(frameBytes)));
    return frames;
}

// A YV12 picture's bytes in ffmpeg's yuv420p order (Y, U, V).
std::string asYUV420P(common::IQUZOPicture& picture) {
    EXPECT_EQ(picture.getPictureType(), common::IQUZOPicture::kTypeYV12);
    auto* yv12 = dynamic_cast<common::CYV12Picture*>(&picture);
    if (!yv12) return {};
    const int w = picture.getWidth(), h = picture.getHeight();
    const auto block = yv12->getMemoryBlock();
    const std::string bytes(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
    const size_t luma = size_t(w) * size_t(h), chroma = luma / 4;
    return bytes.substr(0, luma) + bytes.substr(luma + chroma, chroma) + bytes.substr(luma, chroma);
}

zimra::P<ffmpeg::CFFmpegVideo> makeSource(const fs::path& file, bool needAudio = true, int64_t features = kH264 | kAAC,
                                          bool threaded = false) {
    auto context = newContext();
    context->setFeatureMask(features);
    context->setThirdSwitch(threaded);
    auto uri = zimra::create<zimra::CURI>(uriOf(file));
    return zimra::create<ffmpeg::CFFmpegVideo>(context, zimra::String(u"quzo2_ffmpeg"), *uri, 44100, 2, 2, true,
                                               needAudio);
}

struct Decoded {
    std::vector<zimra::P<common::IQUZOPicture>> pictures;
    std::vector<double> audioTimes;
    size_t audioBytes = 0;
};

// Every picture, then every audio chunk, as a player that reads ahead would meet them.
Decoded readEverything(ffmpeg::CFFmpegVideo& source, bool withAudio = true) {
    Decoded result;
    while (auto picture = source.getNextPicture()) result.pictures.push_back(picture);
    while (withAudio) {
        auto chunk = source.getNextAudioChunk();
        if (!chunk) break;
        result.audioTimes.push_back(chunk->getTimestamp());
        result.audioBytes += size_t(chunk->getSize());
    }
    return result;
}

void expectSamePictures(const std::vector<zimra::P<common::IQUZOPicture>>& pictures,
                        const std::vector<std::string>& expected, size_t count) {
    ASSERT_EQ(pictures.size(), count);
    ASSERT_GE(expected.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(asYUV420P(*pictures[i]) == expected[i]) << "picture differs from ffmpeg's";
    }
}

}  // namespace

TEST(CFFmpegVideoPictures, EveryPictureAsFfmpegDecodesItWithItsAudio) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = makeVideo("av.mp4", 2);
    const auto expected = referenceFrames(file, "yuv420p", kWidth * kHeight * 3 / 2);
    ASSERT_EQ(expected.size(), size_t(kFrames));
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "read ahead on a thread" : "on the caller's thread");
        auto source = makeSource(file, true, kH264 | kAAC, threaded);
        source->open();
        EXPECT_EQ(source->getWidth(), kWidth);
        EXPECT_EQ(source->getHeight(), kHeight);
        EXPECT_DOUBLE_EQ(source->getFrameDuration(), 0.04);
        EXPECT_EQ(source->getPixelAspectNum(), kWidth);
        EXPECT_EQ(source->getPixelAspectDen(), kHeight);
        EXPECT_NEAR(source->getDuration(), 2.0, 0.05);
        const zimra::IBase* base = static_cast<common::IAudioSource*>(source.get());
        EXPECT_NE(zimra::cast<common::IVideoSource>(base), nullptr);
        EXPECT_NEAR(source->peekNextPictureTimestamp(), 0.0, 1e-9);
        const int status = source->getBufferStatus();
        EXPECT_TRUE(status >= 0 && status <= 100) << status;
        const Decoded got = readEverything(*source);
        expectSamePictures(got.pictures, expected, kFrames);
        EXPECT_NEAR(source->peekNextPictureTimestamp(), 2.0, 0.05);  // past the last picture: the duration
        for (size_t i = 0; i < got.pictures.size(); ++i)
            EXPECT_NEAR(got.pictures[i]->getTimestamp(), 0.04 * double(i), 1e-6) << i;
        // The audio (48 kHz AAC) comes converted to 44.1 kHz 16-bit stereo, all of it, in time order.
        EXPECT_NEAR(double(got.audioBytes) / (44100 * 4), 2.0, 0.05);
        EXPECT_TRUE(std::is_sorted(got.audioTimes.begin(), got.audioTimes.end()));
        EXPECT_TRUE(source->isEOF());
        source->close();
        EXPECT_FALSE(source->isOpened());
    }
}

TEST(CFFmpegVideoPictures, OutputSizeFitsTheLimitAndScaledPicturesAreRGB) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path big = makeVideo("big.mp4", 0, {"-frames:v", "2"}, "1920x1080", 1);
    struct Case {
        int maxWidth, maxHeight, width, height;
    } cases[] = {{640, 0, 640, 360}, {0, 200, 354, 200}, {-1, -1, 1920, 1080}, {4000, 4000, 1920, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        auto source = makeSource(big, false);
        source->setMaxSize(c.maxWidth, c.maxHeight);
        source->open();
        EXPECT_EQ(source->getWidth(), c.width);
        EXPECT_EQ(source->getHeight(), c.height);
    }
    // Scaled pictures against ffmpeg's scaler with the same method.
    const fs::path file = makeVideo("av.mp4", 2);
    const auto scaled = [&] {
        auto argv = std::vector<std::string>{"ffmpeg", "-v", "error", "-i", file.string(), "-an", "-vsync",
                                             "passthrough", "-vf", "scale=80:60:flags=fast_bilinear", "-f",
                                             "rawvideo", "-pix_fmt", "bgra", "-"};
        auto decoded = kiln::test::runTool(argv);
        EXPECT_TRUE(decoded.ok()) << decoded.err;
        return decoded.out;
    }();
    ASSERT_EQ(scaled.size(), size_t(80 * 60 * 4 * kFrames));
    auto source = makeSource(file, false);
    source->setMaxSize(80, 0);
    source->open();
    int frames = 0, worst = 0;
    while (auto picture = source->getNextPicture()) {
        ASSERT_EQ(picture->getPictureType(), common::IQUZOPicture::kTypeRGB);
        ASSERT_EQ(picture->getWidth(), 80);
        ASSERT_EQ(picture->getHeight(), 60);
        const auto block = picture->getRGBData(0, 0, 80, 60);
        for (int i = 0; i < 80 * 60 * 4; ++i)
            worst = std::max(worst, std::abs(int(block->getData()[i]) -
                                             int(uint8_t(scaled[size_t(frames) * 80 * 60 * 4 + size_t(i)]))));
        ++frames;
    }
    EXPECT_EQ(frames, kFrames);
    EXPECT_LE(worst, 2);
}

// The file says "show me turned a quarter clockwise" (its display matrix, where ffmpeg 5 keeps the old rotate
// tag); ffmpeg's command line turns such pictures itself.
TEST(CFFmpegVideoPictures, PicturesTurnAsTheFileSays) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path plain = makeVideo("av.mp4", 2);
    const fs::path turned = plain.parent_path() / "turned.mp4";
    std::vector<uint8_t> bytes = kiln::test::readFile(plain);
    const std::string text(bytes.begin(), bytes.end());
    const size_t header = text.find("tkhd");
    ASSERT_NE(header, std::string::npos);
    // The track header's matrix, 44 bytes after its name: {0, 1, 0; -1, 0, 0; 0, 0, 1} in 16.16 and 2.30.
    const uint32_t matrix[9] = {0, 0x10000, 0, 0xFFFF0000u, 0, 0, 0, 0, 0x40000000};
    for (int i = 0; i < 9; ++i)
        for (int b = 0; b < 4; ++b) bytes[header + 44 + size_t(i) * 4 + size_t(b)] = uint8_t(matrix[i] >> (24 - 8 * b));
    kiln::test::writeFile(turned, bytes.data(), bytes.size());

    const auto upright = referenceFrames(turned, "yuv420p", kWidth * kHeight * 3 / 2);
    auto source = makeSource(turned);
    source->open();
    EXPECT_EQ(source->getWidth(), kHeight);
    EXPECT_EQ(source->getHeight(), kWidth);
    EXPECT_EQ(source->getPixelAspectNum(), kHeight);
    expectSamePictures(readEverything(*source).pictures, upright, kFrames);
    source->close();

    // Three more quarters make a whole turn: the pictures stay as stored.
    const auto stored = referenceFrames(turned, "yuv420p", kWidth * kHeight * 3 / 2, {"-noautorotate"});
    auto unturned = makeSource(turned);
    unturned->setRotation(3);
    unturned->open();
    EXPECT_EQ(unturned->getWidth(), kWidth);
    expectSamePictures(readEverything(*unturned).pictures, stored, kFrames);
}

// Interlaced pictures are deinterlaced as ffmpeg's yadif filter does; the filter holds one picture back, so the
// last one does not come.
TEST(CFFmpegVideoPictures, InterlacedPicturesAreDeinterlaced) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = makeVideo("interlaced.mp4", 0, {"-vf", "setfield=tff", "-flags", "+ildct+ilme"});
    const auto expected = referenceFrames(file, "yuv420p", kWidth * kHeight * 3 / 2, {});
    const auto deinterlaced = [&] {
        auto decoded = kiln::test::runTool({"ffmpeg", "-v", "error", "-i", file.string(), "-vsync", "passthrough",
                                            "-vf", "yadif=0:-1:0", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"});
        EXPECT_TRUE(decoded.ok()) << decoded.err;
        std::vector<std::string> frames;
        for (size_t at = 0; at + kWidth * kHeight * 3 / 2 <= decoded.out.size(); at += kWidth * kHeight * 3 / 2)
            frames.push_back(decoded.out.substr(at, kWidth * kHeight * 3 / 2));
        return frames;
    }();
    ASSERT_EQ(deinterlaced.size(), size_t(kFrames));
    ASSERT_NE(deinterlaced[10], expected[10]);  // the filter does change these pictures
    auto source = makeSource(file, false);
    source->open();
    const auto pictures = readEverything(*source, false).pictures;
    expectSamePictures(pictures, deinterlaced, kFrames - 1);
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_NEAR(pictures[i]->getTimestamp(), 0.04 * double(i), 1e-6);
}

TEST(CFFmpegVideoPictures, SeeksToATableOfPositions) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = makeVideo("av.mp4", 2);
    const auto expected = referenceFrames(file, "yuv420p", kWidth * kHeight * 3 / 2);
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "read ahead on a thread" : "on the caller's thread");
        auto source = makeSource(file, true, kH264 | kAAC, threaded);
        source->open();
        for (double t : {1.0, 0.3, 1.62, 0.0, 1.96}) {
            SCOPED_TRACE(t);
            source->skipToTime(t);
            // The first picture at or after t, exactly as ffmpeg decodes it.
            const int index = int(std::ceil(t / 0.04 - 1e-9));
            EXPECT_NEAR(source->peekNextPictureTimestamp(), 0.04 * index, 1e-6);
            auto picture = source->getNextPicture();
            ASSERT_TRUE(picture);
            EXPECT_NEAR(picture->getTimestamp(), 0.04 * index, 1e-6);
            EXPECT_TRUE(asYUV420P(*picture) == expected[size_t(index)]);
            auto chunk = source->getNextAudioChunk();
            ASSERT_TRUE(chunk);
            EXPECT_GE(chunk->getTimestamp(), t - 0.03);
            EXPECT_LE(chunk->getTimestamp(), t + 0.05);
        }
        // A start time shifts the time line: stream time 1.2 becomes 0.
        source->setStartTime(1.2);
        auto picture = source->getNextPicture();
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->getTimestamp(), 0.0, 1e-6);
        EXPECT_TRUE(asYUV420P(*picture) == expected[30]);
    }
}

// Audio much shorter than the pictures is replaced by silence: chunks of four frame durations, 30 ahead of the
// pictures.
TEST(CFFmpegVideoPictures, ShortAudioIsReplacedBySilence) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = makeVideo("short-audio.mp4", 1);
    auto source = makeSource(file);
    source->open();
    auto picture = source->getNextPicture();
    ASSERT_TRUE(picture);
    double expectedTime = 0.0;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        auto chunk = source->getNextAudioChunk();
        ASSERT_TRUE(chunk);
        EXPECT_NEAR(chunk->getTimestamp(), expectedTime, 1e-6);
        EXPECT_EQ(chunk->getSize(), 28224);  // 0.16 s of 44.1 kHz 16-bit stereo
        const uint8_t* data = chunk->getData();
        EXPECT_TRUE(std::all_of(data, data + chunk->getSize(), [](uint8_t b) { return b == 0; }));
        expectedTime += 0.16;
    }
    EXPECT_GE(expectedTime, 2.0);  // the silence covers the pictures
    EXPECT_NEAR(source->getDuration(), 2.0, 0.05);

    // At one picture a second, four frame durations would be four seconds: chunks stay at one second.
    const fs::path slow = makeVideo("slow.mp4", 3, {"-r", "1"}, "160x120", 8);
    auto slowSource = makeSource(slow);
    slowSource->open();
    EXPECT_DOUBLE_EQ(slowSource->getFrameDuration(), 1.0);
    ASSERT_TRUE(slowSource->getNextPicture());
    for (double expected : {0.0, 1.0, 2.0}) {
        auto chunk = slowSource->getNextAudioChunk();
        ASSERT_TRUE(chunk);
        EXPECT_NEAR(chunk->getTimestamp(), expected, 1e-6);
        EXPECT_EQ(chunk->getSize(), 44100 * 4);
    }
}

// Audio that starts after the pictures is preceded by silence, so it sounds where the file puts it.
TEST(CFFmpegVideoPictures, LateAudioIsPrecededBySilence) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = kiln::test::makeTempDir("video") / "late-audio.mp4";
    auto made = kiln::test::runTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:d=2",
                                     "-itsoffset", "0.5", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:d=2",
                                     "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                     file.string()});
    ASSERT_TRUE(made.ok()) << made.err;
    auto source = makeSource(file);
    source->open();
    auto first = source->getNextAudioChunk();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getTimestamp(), 0.0);
    std::vector<int16_t> samples;
    for (auto chunk = first; chunk; chunk = source->getNextAudioChunk()) {
        const auto* data = reinterpret_cast<const int16_t*>(chunk->getData());
        samples.insert(samples.end(), data, data + chunk->getSize() / 2);
    }
    const auto sounding = std::find_if(samples.begin(), samples.end(), [](int16_t v) { return std::abs(v) > 64; });
    ASSERT_NE(sounding, samples.end());
    EXPECT_NEAR(double(sounding - samples.begin()) / 2 / 44100, 0.5, 0.03);
    EXPECT_NEAR(double(samples.size()) / 2 / 44100, 2.5, 0.05);
}

// A file without audio gives one-second silent chunks on the clock that positioning sets.
TEST(CFFmpegVideoPictures, MissingAudioIsSilenceByTheSecond) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = makeVideo("silent.mp4", 0);
    auto source = makeSource(file);
    source->open();
    for (double expected : {0.0, 1.0}) {
        auto chunk = source->getNextAudioChunk();
        ASSERT_TRUE(chunk);
        EXPECT_EQ(chunk->getTimestamp(), expected);
        EXPECT_EQ(chunk->getSize(), 44100 * 4);
    }
    source->skipToTime(1.3);
    EXPECT_EQ(source->getNextAudioChunk()->getTimestamp(), 1.0);
    auto picture = source->getNextPicture();
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->getTimestamp(), 1.32, 1e-6);
}

TEST(CFFmpegVideoPictures, RefusesWhatItCannotShow) {
    QUZO2_REQUIRE_TOOL("ffmpeg", "ffmpeg");
    const fs::path file = makeVideo("av.mp4", 2);
    const auto bytes = kiln::test::readFile(file);
    const fs::path dir = kiln::test::makeTempDir("damaged-video");
    const fs::path audioOnly = dir / "tone.m4a";
    ASSERT_TRUE(kiln::test::runTool({"ffmpeg", "-v", "error", "-y", "-i", file.string(), "-vn", "-c", "copy",
                                     audioOnly.string()})
                    .ok());
    struct Case {
        const char* name;
        fs::path file;
        int64_t features;
        const char* message;  // null: any framework error, or fewer pictures
    } cases[] = {
        {"no pictures", audioOnly, kH264 | kAAC, "could not open video file with (videotrack not found) irr_ffmpeg plugin"},
        {"H.264 not admitted", file, kAAC, "codec in file not supported"},
        {"empty", dir / "empty.mp4", kH264 | kAAC, nullptr},
        {"garbage", dir / "garbage.mp4", kH264 | kAAC, nullptr},
        {"head", dir / "head.mp4", kH264 | kAAC, nullptr},
        {"half", dir / "half.mp4", kH264 | kAAC, nullptr},
        {"pictures scrambled", dir / "scrambled.mp4", kH264 | kAAC, nullptr},
    };
    kiln::test::writeFile(dir / "empty.mp4", nullptr, 0);
    const std::vector<uint8_t> garbage(20000, 0x5a);
    kiln::test::writeFile(dir / "garbage.mp4", garbage.data(), garbage.size());
    kiln::test::writeFile(dir / "head.mp4", bytes.data(), 600);
    kiln::test::writeFile(dir / "half.mp4", bytes.data(), bytes.size() / 2);
    std::vector<uint8_t> scrambled = bytes;
    for (size_t i = 2000; i < scrambled.size(); i += 97) scrambled[i] ^= 0xA5;
    kiln::test::writeFile(dir / "scrambled.mp4", scrambled.data(), scrambled.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = makeSource(c.file, true, c.features);
        try {
            source->open();
            EXPECT_EQ(c.message, nullptr) << "opened";
            const Decoded got = readEverything(*source);
            EXPECT_LE(got.pictures.size(), size_t(kFrames));
            for (const auto& picture : got.pictures) {
                EXPECT_EQ(picture->getWidth(), kWidth);
                EXPECT_EQ(picture->getHeight(), kHeight);
            }
            source->skipToTime(0.5);
            (void)source->getNextPicture();
        } catch (const common::CQUZOError& e) {
            if (c.message) {
                EXPECT_EQ(utf8(e.getMessage()), c.message);
            }
            EXPECT_FALSE(source->isOpened());
        } catch (const zimra::CError& e) {
            EXPECT_EQ(c.message, nullptr) << utf8(e.getMessage());
        }
    }
}
