// The JPEG loader against ImageMagick's decode (baseline, progressive, greyscale, CMYK, cut short, damaged,
// huge), the SVG loader's sizes and pixels (also against librsvg's drawing), and the colour conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImagingTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CError.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CValueList.h"
#include "zimra/gui/imaging/ColorConversion.h"
#include "zimra/gui/imaging/jpg/CJPGLoader.h"
#include "zimra/gui/imaging/svg/CSvgLoader.h"

using namespace zimra;
using namespace zimra::gui;
using zimra::gui::format::jpg::CJPGLoader;
using zimra::gui::format::svg::CSvgLoader;

TEST(CJPGLoader, ReadsFilesMadeByImageMagick) {
    const std::filesystem::path dir = kiln::test::makeTempDir("jpg");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int tolerance;
    } files[] = {
        {"baseline.jpg", {"-size", "37x23", "plasma:", "-seed", "5", "-quality", "90"}, 1},
        {"progressive.jpg", {"-size", "40x40", "plasma:", "-seed", "6", "-interlace", "JPEG"}, 1},
        {"grey.jpg", {"-size", "17x9", "gradient:", "-colorspace", "Gray"}, 1},
        {"cmyk.jpg", {"-size", "20x12", "plasma:", "-seed", "7", "-colorspace", "CMYK"}, 2},
    };
    for (const auto& f : files) {
        std::vector<std::string> arguments = f.arguments;
        arguments.push_back((dir / f.name).string());
        imagingtest::convert(arguments);
        const imagingtest::Decoded reference = imagingtest::decodeWithImageMagick(dir / f.name);
        P<IImage> image = CJPGLoader().loadFromURI(*imagingtest::fileURI(dir / f.name), PFrail<IValueList>());
        ASSERT_TRUE(image) << f.name;
        ASSERT_EQ(image->getSize(), CSize(reference.width, reference.height)) << f.name;
        EXPECT_TRUE(image->isOpaque());
        EXPECT_LE(imagingtest::maxDifference(imagingtest::rgbaBytes(*image), reference.rgba), f.tolerance) << f.name;
    }
}

TEST(CJPGLoader, HandlesForeignCutDamagedAndHugeData) {
    const std::filesystem::path dir = kiln::test::makeTempDir("jpgbad");
    imagingtest::convert({"-size", "64x48", "plasma:", "-seed", "8", (dir / "a.jpg").string()});
    const std::vector<uint8_t> bytes = kiln::test::readFile(dir / "a.jpg");
    CJPGLoader loader;
    // Not starting with FF D8: someone else's data, also on a forward-only stream.
    EXPECT_EQ(loader.tryLoadFromStream(imagingtest::memoryStream({0xFF, 0xD9, 1, 2}), PFrail<IValueList>()), nullptr);
    EXPECT_EQ(loader.tryLoadFromStream(create<imagingtest::ForwardOnlyStream>(std::vector<uint8_t>{'G', 'I', 'F'}),
                                       PFrail<IValueList>()),
              nullptr);
    // Cut short: decodes as far as the data goes, at full size.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 3));
    P<IImage> partial = loader.loadFromStream(create<imagingtest::ForwardOnlyStream>(cut), PFrail<IValueList>());
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->getSize(), CSize(64, 48));
    // Only the start marker: libjpeg's complaint becomes the corrupted-file error, never an exit.
    EXPECT_THROW(loader.loadFromStream(imagingtest::memoryStream({0xFF, 0xD8, 0xFF}), PFrail<IValueList>()),
                 CFileCorruptedError);
    // A frame header claiming 65000 × 65000 pixels.
    std::vector<uint8_t> huge = bytes;
    for (size_t at = 2; at + 8 < huge.size(); ++at)
        if (huge[at] == 0xFF && (huge[at + 1] == 0xC0 || huge[at + 1] == 0xC2)) {
            huge[at + 5] = 0xFD;
            huge[at + 6] = 0xE8;
            huge[at + 7] = 0xFD;
            huge[at + 8] = 0xE8;
            break;
        }
    EXPECT_THROW(loader.loadFromStream(imagingtest::memoryStream(huge), PFrail<IValueList>()), CFileCorruptedError);
    // loadFromURI refuses other extensions at once.
    kiln::test::writeFile(dir / "a.png", bytes.data(), bytes.size());
    EXPECT_THROW(loader.loadFromURI(*imagingtest::fileURI(dir / "a.png"), PFrail<IValueList>()),
                 CFileFormatNotSupportedError);
    EXPECT_EQ(loader.tryLoadFromURI(*imagingtest::fileURI(dir / "a.png"), PFrail<IValueList>()), nullptr);
}

namespace {

P<IImage> svg(const std::string& text, int width = 0, int height = 0) {
    P<CValueList> options;
    if (width || height) {
        options = create<CValueList>(true);
        if (width)
            options->setInt(String("width"), width);
        if (height)
            options->setInt(String("height"), height);
    }
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return CSvgLoader().loadFromStream(imagingtest::memoryStream(bytes),
                                       PFrail<IValueList>(options.get(), false));
}

const char* kHalfRed =
    "<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
    "<rect x='0' y='0' width='50' height='50' fill='#ff0000'/><rect x='50' y='0' width='50' height='50' "
    "fill='#0000ff' fill-opacity='0.5'/></svg>";

}  // namespace

TEST(CSvgLoader, FitsTheDocumentIntoTheRequestedBox) {
    EXPECT_EQ(svg(kHalfRed)->getSize(), CSize(100, 50));
    EXPECT_EQ(svg(kHalfRed, 200, 200)->getSize(), CSize(200, 100));
    EXPECT_EQ(svg(kHalfRed, 200)->getSize(), CSize(100, 50));  // the height defaults to 50: scale 1
    EXPECT_EQ(svg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 10'><rect width='30' height='10'/></svg>")
                  ->getSize(),
              CSize(30, 10));
    EXPECT_EQ(svg("<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='0.5in'><rect width='5' height='5'/></svg>")
                  ->getSize(),
              CSize(96, 48));

    const std::vector<uint8_t> pixels = imagingtest::rgbaBytes(*svg(kHalfRed, 200, 200));
    const auto at = [&](int x, int y) {
        const size_t i = static_cast<size_t>((y * 200 + x) * 4);
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_EQ(at(10, 10), (std::vector<int>{255, 0, 0, 255}));
    // Translucent colour passes through the toolkit's premultiplied bitmaps: a few steps of rounding.
    EXPECT_NEAR(at(150, 50)[2], 255, 3);
    EXPECT_NEAR(at(150, 50)[3], 128, 1);
}

// librsvg draws the same document: both pictures must agree everywhere but along anti-aliased edges.
// Compared premultiplied, so that the colour of nearly transparent edge pixels does not count.
TEST(CSvgLoader, DrawsWhatLibrsvgDraws) {
    KILN_REQUIRE_TOOL("rsvg-convert");
    const std::string document =
        "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80' viewBox='0 0 60 40'>"
        "<defs><linearGradient id='g' x1='0%' y1='0%' x2='100%' y2='0%'><stop offset='0' stop-color='#ff8000'/>"
        "<stop offset='1' stop-color='#0040ff'/></linearGradient></defs>"
        "<rect x='2' y='2' width='36' height='20' fill='url(#g)'/>"
        "<circle cx='44' cy='24' r='12' fill='#20c040' fill-opacity='0.6'/>"
        "<path d='M4 36 L30 26 L56 36' fill='none' stroke='#800080' stroke-width='3'/>"
        "<g transform='translate(10 28) rotate(30)'><rect width='10' height='5' fill='#000000'/></g></svg>";
    const std::filesystem::path dir = kiln::test::makeTempDir("svgref");
    kiln::test::writeText(dir / "d.svg", document);
    const kiln::test::ToolResult drawn =
        kiln::test::runTool({"rsvg-convert", "-o", (dir / "d.png").string(), (dir / "d.svg").string()});
    ASSERT_TRUE(drawn.ok()) << drawn.err;
    const imagingtest::Decoded reference = imagingtest::decodeWithImageMagick(dir / "d.png");
    ASSERT_EQ(reference.width, 120);
    ASSERT_EQ(reference.height, 80);
    P<IImage> image = svg(document);
    ASSERT_EQ(image->getSize(), CSize(120, 80));
    const std::vector<uint8_t> ours = imagingtest::rgbaBytes(*image);
    ASSERT_EQ(ours.size(), reference.rgba.size());
    const auto premultiplied = [](const std::vector<uint8_t>& p, size_t i) {
        const size_t pixel = i - i % 4;
        return i % 4 == 3 ? int{p[i]} : int{p[i]} * p[pixel + 3] / 255;
    };
    int far = 0;
    long total = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const int difference = std::abs(premultiplied(ours, i) - premultiplied(reference.rgba, i));
        total += difference;
        if (difference > 16)
            ++far;
    }
    // Only a few edge samples may differ much; a wrong colour, place, scale or opacity would change thousands.
    EXPECT_LT(far, static_cast<int>(ours.size() / 400)) << far << " samples differ by more than 16";
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(ours.size()), 1.5);
}

TEST(CSvgLoader, RefusesWhatItCannotRasterise) {
    const struct {
        const char* text;
    } bad[] = {{"<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"},  // no size
               {"<svg width='10' height='10'"},                                               // no end
               {"<svg xmlns='http://www.w3.org/2000/svg' width='0' height='10'/>"}};
    for (const auto& c : bad)
        EXPECT_THROW(svg(c.text), CError) << c.text;
    try {
        svg(bad[0].text);
    } catch (const CError& error) {
        EXPECT_EQ(imagingtest::utf8(error.getMessage()), "could not parse svg image");
    }
    // A size beyond the limits: refused before anything is drawn.
    EXPECT_THROW(svg("<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='100000'><rect width='5' "
                     "height='5'/></svg>"),
                 CFileCorruptedError);
    EXPECT_THROW(svg(kHalfRed, 1000000, 1000000), CFileCorruptedError);
    // Data without an <svg element is someone else's.
    EXPECT_EQ(CSvgLoader().tryLoadFromStream(imagingtest::memoryStream({'G', 'I', 'F'}), PFrail<IValueList>()), nullptr);
}

TEST(ColorConversion, ConvertsHsvAndPackedYuv) {
    uint8_t r, g, b;
    hsvToRgb(0, 0, 0.5, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{127, 127, 127}));
    hsvToRgb(1.0, 1, 1, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 0}));
    hsvToRgb(1.0 / 3, 1, 1, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 255, 0}));

    const uint8_t packed[8] = {16, 128, 235, 128, 41, 110, 41, 240};
    uint32_t out[4];
    yuv422ToRgba(packed, 4, 1, out);
    EXPECT_EQ(out[0], 0xFF000000u);  // black
    EXPECT_EQ(out[1], 0xFFFFFFFFu);  // white
    EXPECT_EQ(out[2], 0xFFFF0000u);  // pure blue: bytes 0, 0, 255, 255
    EXPECT_EQ(out[3], 0xFFFF0000u);
}
