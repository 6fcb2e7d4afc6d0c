// The GIF loader on files ImageMagick made and on hand-built files for the edge cases and the damaged ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ImagingTestSupport.h"
#include "zimra/Cast.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CValueList.h"
#include "zimra/gui/imaging/gif/CGIFImageLoader.h"

using namespace zimra;
using namespace zimra::gui;
using zimra::gui::format::gif::CGIFImageLoader;

namespace {

// A GIF whose LZW data sends every index as a literal behind a clear code, so the code width never grows.
struct GifSpec {
    int width = 1;
    int height = 1;
    std::vector<uint32_t> globalPalette{0x0000FF, 0x00FF00};  // 0xBBGGRR
    std::vector<uint32_t> localPalette;
    std::vector<uint8_t> indices{0};
    int background = 0;
    bool interlaced = false;
    int codeSize = 2;
    std::vector<uint8_t> control;  // graphic control block, size byte included
    std::vector<uint8_t> trailingSubBlocks;
};

void putPalette(std::vector<uint8_t>& out, const std::vector<uint32_t>& palette) {
    for (uint32_t c : palette) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
    }
}

int paletteBits(size_t entries) {
    int bits = 1;
    while ((1u << bits) < entries)
        ++bits;
    return bits;
}

std::vector<uint8_t> makeGif(const GifSpec& s) {
    std::vector<uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    const auto word = [&](int v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    word(s.width);
    word(s.height);
    out.push_back(s.globalPalette.empty() ? 0 : static_cast<uint8_t>(0x80 | (paletteBits(s.globalPalette.size()) - 1)));
    out.push_back(static_cast<uint8_t>(s.background));
    out.push_back(0);
    putPalette(out, s.globalPalette);
    if (!s.control.empty()) {
        out.push_back(0x21);
        out.push_back(0xF9);
        out.insert(out.end(), s.control.begin(), s.control.end());
        out.push_back(0);
    }
    out.push_back(0x2C);
    word(0);
    word(0);
    word(s.width);
    word(s.height);
    uint8_t flags = s.interlaced ? 0x40 : 0;
    if (!s.localPalette.empty())
        flags |= static_cast<uint8_t>(0x80 | (paletteBits(s.localPalette.size()) - 1));
    out.push_back(flags);
    putPalette(out, s.localPalette);
    out.push_back(static_cast<uint8_t>(s.codeSize));
    // Codes of codeSize + 1 bits, least significant bit first.
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int count = 0;
    const int width = s.codeSize + 1;
    const auto code = [&](uint32_t c) {
        bits |= c << count;
        count += width;
        while (count >= 8) {
            data.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    const uint32_t clear = 1u << s.codeSize;
    for (uint8_t index : s.indices) {
        code(clear);
        code(index);
    }
    code(clear + 1);
    if (count > 0)
        data.push_back(static_cast<uint8_t>(bits));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    out.insert(out.end(), s.trailingSubBlocks.begin(), s.trailingSubBlocks.end());
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

P<IRGBAImage> decode(const std::vector<uint8_t>& bytes) {
    static const CURI name(String("file:///test/picture.gif"));
    P<IImage> image = CGIFImageLoader().loadFromStream(imagingtest::memoryStream(bytes, &name), PFrail<IValueList>());
    return P<IRGBAImage>(cast<IRGBAImage>(image.get()));
}

}  // namespace

TEST(CGIFImageLoader, ReadsFilesMadeByImageMagick) {
    const std::filesystem::path dir = kiln::test::makeTempDir("gif");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } files[] = {
        {"plain.gif", {"-size", "23x17", "gradient:red-blue", "-colors", "32"}},
        {"interlaced.gif", {"-size", "19x29", "plasma:fractal", "-seed", "1", "-colors", "200", "-interlace", "GIF"}},
        {"two-colours.gif", {"-size", "9x5", "pattern:checkerboard", "-colors", "2"}},
        {"transparent.gif", {"-size", "12x10", "xc:none", "-fill", "red", "-draw", "rectangle 2,2 7,6"}},
        {"animated.gif", {"-delay", "10", "-size", "8x6", "xc:yellow", "xc:blue", "xc:green"}},
    };
    for (const auto& f : files) {
        std::vector<std::string> arguments = f.arguments;
        arguments.push_back((dir / f.name).string());
        imagingtest::convert(arguments);
        const imagingtest::Decoded reference = imagingtest::decodeWithImageMagick(dir / f.name);
        P<IImage> image = CGIFImageLoader().loadFromURI(*imagingtest::fileURI(dir / f.name), PFrail<IValueList>());
        ASSERT_TRUE(image) << f.name;
        ASSERT_EQ(image->getSize(), CSize(reference.width, reference.height)) << f.name;
        std::vector<uint8_t> ours = imagingtest::rgbaBytes(*image);
        std::vector<uint8_t> theirs = reference.rgba;
        // Transparent pixels are all zero here; ImageMagick keeps the palette colour behind alpha 0.
        for (size_t i = 0; i + 3 < theirs.size(); i += 4)
            if (theirs[i + 3] == 0)
                theirs[i] = theirs[i + 1] = theirs[i + 2] = 0;
        EXPECT_EQ(ours, theirs) << f.name;
    }
}

TEST(CGIFImageLoader, DecodesPalettesTransparencyAndInterlacing) {
    GifSpec single;
    single.indices = {1};
    auto opaque = decode(makeGif(single));
    EXPECT_EQ(imagingtest::pixelAt(*opaque, 0, 0), 0xFF00FF00u);
    EXPECT_TRUE(opaque->isOpaque());

    // A graphic control with bit 0 makes index T transparent.
    GifSpec control;
    control.width = 3;
    control.indices = {0, 1, 0};
    control.control = {4, 0x01, 0, 0, 1};
    auto transparent = decode(makeGif(control));
    EXPECT_EQ(imagingtest::pixelAt(*transparent, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(imagingtest::pixelAt(*transparent, 1, 0), 0u);
    EXPECT_FALSE(transparent->isOpaque());

    // A local palette without graphic control makes the background index transparent.
    GifSpec local;
    local.width = 2;
    local.localPalette = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    local.background = 2;
    local.indices = {2, 3};
    auto withLocal = decode(makeGif(local));
    EXPECT_EQ(imagingtest::pixelAt(*withLocal, 0, 0), 0u);
    EXPECT_EQ(imagingtest::pixelAt(*withLocal, 1, 0), 0xFFAABBCCu);

    // Interlaced rows of a 1 × 9 image arrive in the order 0, 8, 4, 2, 6, 1, 3, 5, 7.
    GifSpec interlaced;
    interlaced.height = 9;
    interlaced.globalPalette.clear();
    for (uint32_t i = 0; i < 16; ++i)
        interlaced.globalPalette.push_back(i);
    interlaced.codeSize = 4;
    interlaced.interlaced = true;
    interlaced.indices = {0, 8, 4, 2, 6, 1, 3, 5, 7};
    auto rows = decode(makeGif(interlaced));
    for (int32_t y = 0; y < 9; ++y)
        EXPECT_EQ(imagingtest::pixelAt(*rows, 0, y), 0xFF000000u | static_cast<uint32_t>(y)) << y;

    // Data sub-blocks after the end code change nothing, however many.
    GifSpec trailing = single;
    for (int i = 0; i < 3; ++i) {
        trailing.trailingSubBlocks.push_back(255);
        trailing.trailingSubBlocks.insert(trailing.trailingSubBlocks.end(), 255, 0xAB);
    }
    EXPECT_EQ(imagingtest::pixelAt(*decode(makeGif(trailing)), 0, 0), 0xFF00FF00u);

    // A graphic control block of another size: only its first four bytes count, the rest is skipped.
    GifSpec longControl = control;
    longControl.control = {6, 0x01, 0, 0, 1, 9, 9};
    EXPECT_EQ(imagingtest::pixelAt(*decode(makeGif(longControl)), 1, 0), 0u);
    GifSpec shortControl = single;
    shortControl.control = {2, 0x01, 0};
    EXPECT_EQ(imagingtest::pixelAt(*decode(makeGif(shortControl)), 0, 0), 0xFF00FF00u);
}

TEST(CGIFImageLoader, RefusesDamagedFilesWithClearErrors) {
    GifSpec good;
    good.indices = {1};
    std::vector<uint8_t> notGif = makeGif(good);
    notGif[2] = 'X';
    try {
        decode(notGif);
        ADD_FAILURE() << "GIX was accepted";
    } catch (const CFileCorruptedError& error) {
        EXPECT_EQ(imagingtest::utf8(error.getMessage()).rfind("The file '", 0), 0u);
    }

    // Dimensions far beyond the limit fail before anything is allocated for them.
    GifSpec huge = good;
    huge.width = 65535;
    huge.height = 65535;
    EXPECT_THROW(decode(makeGif(huge)), CFileCorruptedError);

    // An LZW code size above 11 does not fit the 12-bit table.
    std::vector<uint8_t> wideCodes = makeGif(good);
    const size_t codeSizeAt = 13 + 6 + 10;  // header and screen, palette of 2, image descriptor
    ASSERT_EQ(wideCodes[codeSizeAt], 2);
    wideCodes[codeSizeAt] = 12;
    EXPECT_THROW(decode(wideCodes), CFileCorruptedError);
    wideCodes[codeSizeAt] = 0;
    EXPECT_THROW(decode(wideCodes), CFileCorruptedError);

    // No palette at all, a trailer before any image, too few indices, a file cut short.
    GifSpec noPalette = good;
    noPalette.globalPalette.clear();
    EXPECT_THROW(decode(makeGif(noPalette)), CFileCorruptedError);
    EXPECT_THROW(decode({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}), CFileCorruptedError);
    GifSpec short_ = good;
    short_.width = 4;
    EXPECT_THROW(decode(makeGif(short_)), CEndOfStreamError);
    std::vector<uint8_t> cut = makeGif(good);
    cut.resize(cut.size() / 2);
    EXPECT_THROW(decode(cut), CEndOfStreamError);
}

TEST(CGIFImageLoader, DecidesByExtensionOrContent) {
    GifSpec good;
    good.indices = {1};
    const std::vector<uint8_t> bytes = makeGif(good);
    CGIFImageLoader loader;
    const CURI png(String("file:///x/photo.png"));
    EXPECT_EQ(loader.tryLoadFromStream(imagingtest::memoryStream(bytes, &png), PFrail<IValueList>()), nullptr);
    EXPECT_NE(loader.tryLoadFromStream(imagingtest::memoryStream(bytes), PFrail<IValueList>()), nullptr);
    EXPECT_EQ(loader.tryLoadFromStream(imagingtest::memoryStream({'P', 'N', 'G', 0}), PFrail<IValueList>()), nullptr);

    const std::filesystem::path dir = kiln::test::makeTempDir("gifext");
    kiln::test::writeFile(dir / "a.GIF", bytes.data(), bytes.size());
    kiln::test::writeFile(dir / "a.bin", bytes.data(), bytes.size());
    EXPECT_NE(loader.tryLoadFromURI(*imagingtest::fileURI(dir / "a.GIF"), PFrail<IValueList>()), nullptr);
    EXPECT_EQ(loader.tryLoadFromURI(*imagingtest::fileURI(dir / "a.bin"), PFrail<IValueList>()), nullptr);
    // ignoreExtension opens the file, but the opened stream's own name still fails the test.
    auto options = create<CValueList>(true);
    options->setBool(String("zimra.gui.CGIFImageLoader.ignoreExtension"), true);
    EXPECT_EQ(loader.tryLoadFromURI(*imagingtest::fileURI(dir / "a.bin"), PFrail<IValueList>(options.get(), false)),
              nullptr);
    EXPECT_THROW(loader.loadFromURI(*imagingtest::fileURI(dir / "a.bin"), PFrail<IValueList>(options.get(), false)),
                 CFileFormatNotSupportedError);
}
