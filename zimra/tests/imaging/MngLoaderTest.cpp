// PNG of every colour type and bit depth, JNG and MNG through libmng, checked against ImageMagick's decode;
// damaged files; the PNG and JNG savers checked by pngcheck and ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include <zlib.h>

#include "ImagingTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/gui/imaging/mng/CJNGSaver.h"
#include "zimra/gui/imaging/mng/CMNGAnimation.h"
#include "zimra/gui/imaging/mng/CMNGError.h"
#include "zimra/gui/imaging/mng/CMNGLoader.h"
#include "zimra/gui/imaging/mng/CPNGSaver.h"

using namespace zimra;
using namespace zimra::gui;
using namespace zimra::gui::format::mng;

namespace {

// A 16 × 8 RGBA picture with every channel varying and some translucency, written raw for ImageMagick.
std::filesystem::path rawPicture(const std::filesystem::path& dir, bool grey, bool alpha) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t r = static_cast<uint8_t>(x * 16), g = static_cast<uint8_t>(y * 32),
                          b = static_cast<uint8_t>((x + y) * 10);
            if (grey) {
                raw.insert(raw.end(), {r, r, r});
            } else {
                raw.insert(raw.end(), {r, g, b});
            }
            raw.push_back(alpha ? static_cast<uint8_t>(255 - x * 8 - y) : 255);
        }
    const std::filesystem::path path = dir / "source.rgba";
    kiln::test::writeFile(path, raw.data(), raw.size());
    return path;
}

P<IImage> loadFile(const std::filesystem::path& file) {
    return CMNGLoader().loadFromURI(*imagingtest::fileURI(file), PFrail<IValueList>());
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
    return kiln::test::readFile(file);
}

// MNG files put together chunk by chunk, for the structures no tool writes on purpose.
std::vector<uint8_t> big32(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

struct MngBytes {
    std::vector<uint8_t> bytes{0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

    MngBytes& chunk(const char* type, std::vector<uint8_t> data = {}) {
        const std::vector<uint8_t> length = big32(static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), length.begin(), length.end());
        const size_t typeAt = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        const std::vector<uint8_t> crc =
            big32(static_cast<uint32_t>(crc32(0, bytes.data() + typeAt, static_cast<uInt>(4 + data.size()))));
        bytes.insert(bytes.end(), crc.begin(), crc.end());
        return *this;
    }
    MngBytes& header() { return chunk("MHDR", concat({big32(4), big32(4), big32(1000), std::vector<uint8_t>(16)})); }
    // A 4 × 4 RGB picture of one colour.
    MngBytes& image(uint8_t r, uint8_t g, uint8_t b, bool complete = true) {
        std::vector<uint8_t> raw;
        for (int y = 0; y < 4; ++y) {
            raw.push_back(0);
            for (int x = 0; x < 4; ++x)
                raw.insert(raw.end(), {r, g, b});
        }
        std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
        uLongf packedSize = static_cast<uLongf>(packed.size());
        compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
        packed.resize(packedSize);
        chunk("IHDR", concat({big32(4), big32(4), {8, 2, 0, 0, 0}})).chunk("IDAT", packed);
        return complete ? chunk("IEND") : *this;
    }
    MngBytes& loop(uint8_t level, uint32_t count) { return chunk("LOOP", concat({{level}, big32(count)})); }
    MngBytes& endLoop(uint8_t level) { return chunk("ENDL", {level}); }
    MngBytes& term(uint32_t delay, uint32_t count) { return chunk("TERM", concat({{3, 0}, big32(delay), big32(count)})); }
    // FRAM with a framing mode and, unless none is given, a new default delay between frames.
    MngBytes& frame(uint8_t mode, int64_t delay = -1) {
        if (delay < 0)
            return chunk("FRAM", {mode});
        return chunk("FRAM", concat({{mode, 0, 2, 0, 0, 0}, big32(static_cast<uint32_t>(delay))}));
    }
    MngBytes& end() { return chunk("MEND"); }

    static std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

}  // namespace

TEST(CMNGLoader, ReadsPngOfEveryColourTypeAndBitDepth) {
    const std::filesystem::path dir = kiln::test::makeTempDir("png");
    const struct {
        int colourType;
        int depth;
        bool grey;
        bool alpha;
        int tolerance;  // 16-bit samples: libmng keeps the high byte, ImageMagick rounds
    } cases[] = {{0, 1, true, false, 0},  {0, 2, true, false, 0},  {0, 4, true, false, 0}, {0, 8, true, false, 0},
                 {0, 16, true, false, 1}, {2, 8, false, false, 0}, {2, 16, false, false, 1}, {3, 1, true, false, 0},
                 {3, 2, true, false, 0},  {3, 4, false, false, 0}, {3, 8, false, false, 0}, {4, 8, true, true, 0},
                 {4, 16, true, true, 1},  {6, 8, false, true, 0},  {6, 16, false, true, 1}};
    for (const auto& c : cases) {
        const std::string name = "t" + std::to_string(c.colourType) + "-" + std::to_string(c.depth) + ".png";
        std::vector<std::string> arguments{"-size", "16x8", "-depth", "8", "rgba:" + rawPicture(dir, c.grey, c.alpha).string()};
        if (c.colourType == 3)
            arguments.insert(arguments.end(), {"-colors", std::to_string(1 << std::min(c.depth, 8))});
        if (c.colourType == 0 && c.depth < 8)
            arguments.insert(arguments.end(), {"-colors", std::to_string(1 << c.depth)});
        if (!c.alpha)
            arguments.insert(arguments.end(), {"-alpha", "off"});
        // libmng corrects gamma-tagged files for the display, ImageMagick gives the stored samples: untagged files
        // compare the samples themselves.
        arguments.insert(arguments.end(), {"-define", "png:exclude-chunk=gAMA,cHRM,sRGB,iCCP", "-define", "png:color-type=" + std::to_string(c.colourType), "-define",
                                           "png:bit-depth=" + std::to_string(c.depth), (dir / name).string()});
        imagingtest::convert(arguments);
        const imagingtest::Decoded reference = imagingtest::decodeWithImageMagick(dir / name);
        P<IImage> image = loadFile(dir / name);
        ASSERT_TRUE(image) << name;
        ASSERT_EQ(image->getSize(), CSize(16, 8)) << name;
        EXPECT_LE(imagingtest::maxDifference(imagingtest::rgbaBytes(*image), reference.rgba), c.tolerance) << name;
    }
}

TEST(CMNGLoader, ReadsJngAndPlaysMng) {
    const std::filesystem::path dir = kiln::test::makeTempDir("mng");
    const std::filesystem::path raw = rawPicture(dir, false, true);
    imagingtest::convert({"-size", "16x8", "-depth", "8", "rgba:" + raw.string(), "-quality", "95", "-define",
                          "png:exclude-chunk=gAMA,cHRM,sRGB,iCCP", (dir / "a.jng").string()});
    const imagingtest::Decoded jng = imagingtest::decodeWithImageMagick(dir / "a.jng");
    P<IImage> colour = loadFile(dir / "a.jng");
    ASSERT_TRUE(colour);
    EXPECT_LE(imagingtest::maxDifference(imagingtest::rgbaBytes(*colour), jng.rgba), 2);

    // Three frames of 100 ms: yellow, blue, green.
    imagingtest::convert({"-delay", "10", "-size", "6x4", "xc:yellow", "xc:blue", "xc:lime", (dir / "a.mng").string()});
    CMNGLoader loader;
    P<IAnimation> animation = loader.loadAnimationFromURI(*imagingtest::fileURI(dir / "a.mng"), PFrail<IValueList>());
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getSize(), CSize(6, 4));
    P<IAnimationState> state = animation->createState();
    const auto firstPixel = [&] {
        const std::vector<uint8_t> all = imagingtest::rgbaBytes(*state->getImage());
        return std::vector<uint8_t>(all.begin(), all.begin() + 4);
    };
    EXPECT_EQ(firstPixel(), (std::vector<uint8_t>{255, 255, 0, 255}));
    EXPECT_EQ(state->getDelay(), 100);
    // ImageMagick's animation loops for ever: the frames come round again.
    std::vector<std::vector<uint8_t>> seen;
    for (int frame = 0; frame < 3 && state->advance(); ++frame)
        seen.push_back(firstPixel());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(seen[1], (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(seen[2], (std::vector<uint8_t>{255, 255, 0, 255}));
    // A new state starts at the first frame again.
    P<IAnimationState> again = animation->createState();
    EXPECT_EQ(imagingtest::rgbaBytes(*again->getImage())[2], 0);

    // A single-frame PNG as an animation: finished at once, one shared picture.
    imagingtest::convert({"-size", "3x2", "xc:red", (dir / "still.png").string()});
    P<IAnimation> still = loader.loadAnimationFromURI(*imagingtest::fileURI(dir / "still.png"), PFrail<IValueList>());
    P<IAnimationState> one = still->createState();
    EXPECT_FALSE(one->advance());
    EXPECT_EQ(imagingtest::rgbaBytes(*one->getImage())[0], 255);
    EXPECT_EQ(one->getDelay(), -1);
}

TEST(CMNGLoader, FindsItsDataBehindAnyNameAndOnForwardOnlyStreams) {
    const std::filesystem::path dir = kiln::test::makeTempDir("pngname");
    imagingtest::convert({"-size", "5x3", "xc:blue", (dir / "b.png").string()});
    const std::vector<uint8_t> bytes = fileBytes(dir / "b.png");
    const CURI wrongName(String("file:///x/b.gif"));
    // Delivered in pieces of 7 bytes, with neither size nor position to go by.
    auto stream = create<imagingtest::ForwardOnlyStream>(bytes, &wrongName, 7);
    P<IImage> image = CMNGLoader().loadFromStream(stream, PFrail<IValueList>());
    ASSERT_TRUE(image);
    EXPECT_EQ(imagingtest::rgbaBytes(*image)[2], 255);

    EXPECT_EQ(CMNGLoader().tryLoadFromStream(imagingtest::memoryStream({'G', 'I', 'F', '8', '9', 'a'}), PFrail<IValueList>()),
              nullptr);
}

TEST(CMNGLoader, RefusesDamagedFiles) {
    const std::filesystem::path dir = kiln::test::makeTempDir("pngbad");
    imagingtest::convert({"-size", "40x30", "plasma:", "-seed", "3", (dir / "c.png").string()});
    std::vector<uint8_t> bytes = fileBytes(dir / "c.png");

    // A header claiming 40000 × 40000 pixels: refused (by our limit or by libmng's own) before anything is
    // allocated for it.
    std::vector<uint8_t> huge = bytes;
    for (size_t at : {16u, 20u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 0x9C;  // 40000
        huge[at + 3] = 0x40;
    }
    const uLong crc = crc32(0, huge.data() + 12, 17);  // the chunk's type and data
    for (int k = 0; k < 4; ++k)
        huge[29 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    try {
        CMNGLoader().loadFromStream(imagingtest::memoryStream(huge), PFrail<IValueList>());
        ADD_FAILURE() << "a huge header was accepted";
    } catch (const CFileCorruptedError&) {
    } catch (const CFileFormatNotSupportedError&) {
    } catch (const CException& other) {
        ADD_FAILURE() << imagingtest::utf8(other.getMessage());
    }

    // Damaged image data: libmng's error with its text.
    std::vector<uint8_t> damaged = bytes;
    for (size_t at = damaged.size() / 2; at < damaged.size() / 2 + 40; ++at)
        damaged[at] ^= 0x5A;
    try {
        CMNGLoader().loadFromStream(imagingtest::memoryStream(damaged), PFrail<IValueList>());
        ADD_FAILURE() << "damaged data was accepted";
    } catch (const CMNGError& error) {
        EXPECT_EQ(imagingtest::utf8(error.getDescription()), "MNG Error");
    }
    // A file cut in the middle of its data.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 3));
    EXPECT_THROW(CMNGLoader().loadFromStream(imagingtest::memoryStream(cut), PFrail<IValueList>()), CMNGError);
    // Not a PNG at all, or nothing (libmng asks for the time even then).
    EXPECT_THROW(CMNGLoader().loadFromStream(imagingtest::memoryStream({1, 2, 3}), PFrail<IValueList>()),
                 CFileFormatNotSupportedError);
    EXPECT_EQ(CMNGLoader().tryLoadFromStream(imagingtest::memoryStream({}), PFrail<IValueList>()), nullptr);
    EXPECT_EQ(CMNGLoader().tryLoadAnimationFromStream(imagingtest::memoryStream({}), PFrail<IValueList>()), nullptr);
}

// libmng runs a repeated sequence in one go until a frame with a delay is due: sequences showing nothing, or
// images without a pause, repeated 2^31 times, would keep the loading thread busy for minutes. Each of these
// files loads (or fails) at once.
TEST(CMNGLoader, RepetitionsWithoutAPauseAreBounded) {
    constexpr uint32_t kForever = 0x7FFFFFFF;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool showsRed;
    } cases[] = {
        {"TERM repeating nothing", MngBytes().header().term(0, kForever).end().bytes, false},
        {"TERM with a delay repeating nothing", MngBytes().header().term(100, kForever).end().bytes, false},
        {"an empty LOOP after an image", MngBytes().header().image(255, 0, 0).loop(0, kForever).endLoop(0).end().bytes,
         true},
        {"an empty LOOP inside TERM",
         MngBytes().header().term(0, kForever).image(255, 0, 0).loop(0, kForever).endLoop(0).end().bytes, true},
        {"nested LOOPs of frame changes only",
         MngBytes().header().loop(0, 65535).loop(1, 65535).frame(1).endLoop(1).endLoop(0).image(255, 0, 0).end().bytes,
         true},
        {"a LOOP of images without delay",
         MngBytes().header().frame(1, 0).loop(0, kForever).image(255, 0, 0).endLoop(0).end().bytes, true},
        {"a LOOP of images within one frame",
         MngBytes().header().frame(2).loop(0, kForever).image(255, 0, 0).endLoop(0).end().bytes, true},
        {"TERM over images without delay",
         MngBytes().header().term(0, kForever).frame(1, 0).image(255, 0, 0).end().bytes, true},
        {"TERM over an image without its end",
         MngBytes().header().term(1, kForever).image(255, 0, 0, false).end().bytes, false},
        {"a LOOP showing object 0",
         MngBytes().header().image(255, 0, 0).loop(0, kForever).chunk("SHOW", {0, 0, 0, 0, 0}).endLoop(0).end().bytes,
         true},
        {"a hidden image repeated",
         MngBytes().header().image(255, 0, 0).loop(0, kForever).chunk("DEFI", {0, 1, 1, 0}).image(0, 0, 255)
             .endLoop(0).end().bytes,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        P<IAnimation> animation;
        try {
            animation = CMNGLoader().loadAnimationFromStream(imagingtest::memoryStream(c.bytes), PFrail<IValueList>());
            P<IAnimationState> state = animation->createState();
            // Endless animations stay endless: a few frames are enough.
            for (int frame = 0; frame < 20 && state->advance(); ++frame)
                (void)state->getDelay();
            const std::vector<uint8_t> rgba = imagingtest::rgbaBytes(*state->getImage());
            if (c.showsRed) {
                EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
            }
        } catch (const CMNGError&) {
            EXPECT_FALSE(c.showsRed);
        }
    }

    // A LOOP closed from outside while an inner one is still open: libmng jumps back over the inner LOOP,
    // which no look ahead can bound, so the file is refused.
    const std::vector<uint8_t> crossed =
        MngBytes().header().loop(0, kForever).loop(1, 5).endLoop(0).image(255, 0, 0).end().bytes;
    EXPECT_THROW(CMNGLoader().loadAnimationFromStream(imagingtest::memoryStream(crossed), PFrail<IValueList>()),
                 CFileCorruptedError);
}

// Animations with pauses keep every frame, delay and repetition.
TEST(CMNGLoader, PlaysImageMagickAnimationsWithTheirDelaysAndRepeats) {
    const std::filesystem::path dir = kiln::test::makeTempDir("mngplay");
    // Two rounds of red for 50 ms and blue for 200 ms (different delays make ImageMagick write FRAM chunks).
    imagingtest::convert({"-loop", "2", "-size", "3x3", "-delay", "5", "xc:red", "-delay", "20", "xc:blue",
                          (dir / "twice.mng").string()});
    P<IAnimation> animation =
        CMNGLoader().loadAnimationFromURI(*imagingtest::fileURI(dir / "twice.mng"), PFrail<IValueList>());
    P<IAnimationState> state = animation->createState();
    std::vector<std::pair<uint8_t, int64_t>> shown{{imagingtest::rgbaBytes(*state->getImage())[0], state->getDelay()}};
    while (shown.size() < 20 && state->advance())
        shown.emplace_back(imagingtest::rgbaBytes(*state->getImage())[0], state->getDelay());
    ASSERT_GE(shown.size(), 4u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(shown[k], (std::pair<uint8_t, int64_t>{k % 2 == 0 ? 255 : 0, k % 2 == 0 ? 50 : 200})) << k;
    EXPECT_EQ(shown[3].first, 0);
    EXPECT_LE(shown.size(), 5u);
}

TEST(CPNGSaver, WritesFilesPngcheckAndImageMagickAccept) {
    const std::filesystem::path dir = kiln::test::makeTempDir("pngsave");
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 7 * 5; ++i)
        pixels.push_back(i * 0x01030507u);
    auto image = imagingtest::rgbaImage(7, 5, pixels);
    auto out = imagingtest::memoryStream({});
    CPNGSaver().save(*image, *out);
    const std::vector<uint8_t> bytes(out->getMemoryBlock()->getData(),
                                     out->getMemoryBlock()->getData() + out->getMemoryBlock()->getSize());
    kiln::test::writeFile(dir / "saved.png", bytes.data(), bytes.size());
    if (kiln::test::findTool("pngcheck").empty())
        FAIL() << "pngcheck is missing (Debian package pngcheck)";
    const kiln::test::ToolResult check = kiln::test::runTool({"pngcheck", "-v", (dir / "saved.png").string()});
    EXPECT_TRUE(check.ok()) << check.out;
    EXPECT_NE(check.out.find("RGB+alpha"), std::string::npos) << check.out;
    // Exactly IHDR, one IDAT and IEND.
    size_t chunks = 0;
    for (size_t at = check.out.find("chunk "); at != std::string::npos; at = check.out.find("chunk ", at + 1))
        ++chunks;
    EXPECT_EQ(chunks, 3u) << check.out;
    EXPECT_EQ(imagingtest::decodeWithImageMagick(dir / "saved.png").rgba, imagingtest::rgbaBytes(*image));
    // And our own reader gives the same pixels back.
    EXPECT_EQ(imagingtest::rgbaBytes(*loadFile(dir / "saved.png")), imagingtest::rgbaBytes(*image));
}

TEST(CJNGSaver, WritesColourAndAlphaJpegsImageMagickReads) {
    const std::filesystem::path dir = kiln::test::makeTempDir("jngsave");
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 24; ++x)
            pixels.push_back((255 - x * 4) << 24 | (y * 12) << 16 | (x * 8) << 8 | 200);
    auto image = imagingtest::rgbaImage(24, 16, pixels);
    auto out = imagingtest::memoryStream({});
    CJNGSaver().save(*image, *out);
    const std::vector<uint8_t> bytes(out->getMemoryBlock()->getData(),
                                     out->getMemoryBlock()->getData() + out->getMemoryBlock()->getSize());
    kiln::test::writeFile(dir / "saved.jng", bytes.data(), bytes.size());
    const imagingtest::Decoded decoded = imagingtest::decodeWithImageMagick(dir / "saved.jng");
    ASSERT_EQ(decoded.width, 24);
    EXPECT_LE(imagingtest::maxDifference(decoded.rgba, imagingtest::rgbaBytes(*image)), 12);  // JPEG at quality 90
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("JDAA"), std::string::npos);

    // Fully transparent: the alpha JPEG is still there.
    auto clear = imagingtest::rgbaImage(4, 4, std::vector<uint32_t>(16, 0));
    auto clearOut = imagingtest::memoryStream({});
    CJNGSaver().save(*clear, *clearOut);
    const std::string clearText(reinterpret_cast<const char*>(clearOut->getMemoryBlock()->getData()),
                                static_cast<size_t>(clearOut->getMemoryBlock()->getSize()));
    EXPECT_NE(clearText.find("JDAA"), std::string::npos);
}
