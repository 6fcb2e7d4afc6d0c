// Scans over images, pixel-format converters, the opacity factor table, the scaling scan and row compositing.
#include <gtest/gtest.h>

#include <vector>

#include "ImagingTestSupport.h"
#include "zimra/CCastError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/gui/imaging/CImageConversionError.h"
#include "zimra/gui/imaging/COpacityFactorTable.h"
#include "zimra/gui/imaging/CRGBAImageScan.h"
#include "zimra/gui/imaging/CRGBAImageScanConverter.h"
#include "zimra/gui/imaging/CScalingImageScan.h"
#include "zimra/gui/imaging/RowCompositing.h"

using namespace zimra;
using namespace zimra::gui;
using imagingtest::pixelAt;
using imagingtest::rgbaImage;
using imagingtest::utf8;

namespace {

// A pixel format that is no RGBA format.
class OtherFormat : public CObject, public virtual IPixelFormat {};

std::vector<uint8_t> lineBytes(IImageScan& scan) {
    const uint8_t* line = scan.getLine(0);
    return std::vector<uint8_t>(line, line + scan.getLineLength(0));
}

}  // namespace

TEST(CRGBAImageScan, WalksTheLinesOfItsRectangle) {
    auto image = rgbaImage(3, 4, {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32});
    CRGBAImageScan scan(image);
    EXPECT_EQ(scan.getLineIndex(), -1);
    EXPECT_EQ(scan.getLineLength(0), 12);
    EXPECT_THROW(scan.getLine(1), CInvalidArgError);
    EXPECT_THROW(scan.getLineLength(1), CInvalidArgError);
    for (int32_t expected = 0; expected < 4; ++expected) {
        ASSERT_TRUE(scan.nextLine());
        EXPECT_EQ(lineBytes(scan)[0], expected * 10);
    }
    EXPECT_FALSE(scan.nextLine());
    EXPECT_EQ(scan.getLineIndex(), 3);
    EXPECT_EQ(scan.skipLines(5), 0);
    scan.reset();
    ASSERT_TRUE(scan.nextLine());
    EXPECT_EQ(lineBytes(scan)[0], 0);

    CRGBAImageScan fresh(image);
    EXPECT_EQ(fresh.skipLines(10), 4);
    EXPECT_EQ(fresh.getLineIndex(), 3);
    EXPECT_EQ(lineBytes(fresh)[0], 30);

    const CRect part(1, 2, 2, 2);
    CRGBAImageScan inner(image, &part);
    ASSERT_TRUE(inner.nextLine());
    EXPECT_EQ(lineBytes(inner), (std::vector<uint8_t>{21, 0, 0, 0, 22, 0, 0, 0}));
}

TEST(CRGBAImage, CreateScanGivesThePlainScanOrAConverter) {
    auto image = rgbaImage(2, 1, {0x80112233, 0xFF445566});
    P<IImageScan> same = image->createScan(*CRGBAPixelFormat::createRGBA32());
    EXPECT_NE(dynamic_cast<CRGBAImageScan*>(same.get()), nullptr);
    P<IImageScan> other = image->createScan(*CRGBAPixelFormat::createBGRA32());
    ASSERT_NE(dynamic_cast<CRGBAImageScanConverter*>(other.get()), nullptr);
    ASSERT_TRUE(other->nextLine());
    EXPECT_EQ(lineBytes(*other), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0xFF}));

    const OtherFormat unknown;
    EXPECT_EQ(image->tryCreateScan(unknown), nullptr);
    try {
        image->createScan(unknown);
        ADD_FAILURE() << "converted into a format nobody knows";
    } catch (const CImageConversionError& error) {
        EXPECT_EQ(utf8(error.getMessage()).rfind("Error converting image data (No suitable converter could be created "
                                                 "from 'RGBA pixel format (bpp: 32, r: 8 bits at 0",
                                                 0),
                  0u)
            << utf8(error.getMessage());
    }
    EXPECT_EQ(utf8(CImageConversionError().getMessage()), "Error converting image data.");
}

TEST(CRGBAImageScanConverter, MapsChannelsThroughScaledTables) {
    // 5-6-5 (red 5 at 11, green 6 at 5, blue 5 at 0) to 8-bit R, G, B, A: 31 and 63 become 255, alpha 255.
    CRGBAImage small(2, 1, CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0));
    small.getPixels()[0] = 0xFF;
    small.getPixels()[1] = 0xFF;
    small.getPixels()[2] = 0x1F;  // blue 31 only
    small.getPixels()[3] = 0x00;
    P<IImageScan> scan = small.createScan(*CRGBAPixelFormat::createRGBA32());
    ASSERT_TRUE(scan->nextLine());
    EXPECT_EQ(lineBytes(*scan), (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 255, 255}));

    auto rgba = rgbaImage(1, 1, {0x40302010});
    P<IImageScan> toRgb = rgba->createScan(*CRGBAPixelFormat::createRGB24());
    ASSERT_TRUE(toRgb->nextLine());
    EXPECT_EQ(lineBytes(*toRgb), (std::vector<uint8_t>{0x10, 0x20, 0x30}));
    EXPECT_EQ(toRgb->skipLines(3), 0);

    // A source whose format is no RGBA format cannot be converted.
    class ForeignScan : public CObject, public virtual IImageScan {
    public:
        CRect getRect() override { return CRect(0, 0, 1, 1); }
        P<IPixelFormat> getPixelFormat() override { return create<OtherFormat>(); }
        const uint8_t* getLine(int32_t) override { return nullptr; }
        int32_t getLineLength(int32_t) override { return 0; }
        int32_t getLineIndex() override { return -1; }
        bool nextLine() override { return false; }
        int32_t skipLines(int32_t) override { return 0; }
        void reset() override {}
    };
    EXPECT_THROW(CRGBAImageScanConverter(create<ForeignScan>(), *CRGBAPixelFormat::createRGBA32()), CCastError);
}

TEST(CRGBAImage, CopiesAnotherImageIntoItsOwnFormat) {
    auto source = rgbaImage(2, 2, {0xFF0000FF, 0x8000FF00, 0x00FF0000, 0xFFFFFFFF});
    CRGBAImage copy(*source, *CRGBAPixelFormat::createBGRA32());
    EXPECT_EQ(pixelAt(copy, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(copy, 1, 0), 0x8000FF00u);
    EXPECT_EQ(pixelAt(copy, 0, 1), 0x000000FFu);
    CRGBAImage fromScan(P<IImageScan>(create<CRGBAImageScan>(source)), *CRGBAPixelFormat::createRGB24());
    EXPECT_EQ(pixelAt(fromScan, 1, 1), 0xFFFFFFu);
}

TEST(COpacityFactorTable, MultipliesByOpacityWithOneShift) {
    const int32_t* f = COpacityFactorTable::get();
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(f[1], 258);
    EXPECT_EQ(f[128], 32897);
    EXPECT_EQ(f[255], 65537);
    EXPECT_EQ((255 * f[255]) >> 16, 255);
    EXPECT_EQ((200 * f[0]) >> 16, 0);
    EXPECT_EQ((128 * f[128]) >> 16, 64);
    for (int v = 0; v < 256; ++v)
        for (int a = 0; a < 256; ++a)
            ASSERT_EQ((v * f[a]) >> 16, v * a / 255) << v << " " << a;
}

TEST(CScalingImageScan, PassesThroughAtTheSourceSize) {
    auto image = rgbaImage(2, 2, {1, 2, 3, 4});
    P<IImageScan> plain = create<CRGBAImageScan>(image);
    CScalingImageScan scan(plain, 2, 2);
    ASSERT_TRUE(scan.nextLine());
    EXPECT_EQ(plain->getLineIndex(), 0);
    EXPECT_EQ(scan.getLine(0), plain->getLine(0));
}

TEST(CScalingImageScan, InterpolatesInElevenBitFixedPoint) {
    // Bytes 0 and 255 widened to 3 pixels give 0, 127, 255.
    auto two = rgbaImage(2, 1, {0xFF000000, 0xFF0000FF});
    CScalingImageScan wide(create<CRGBAImageScan>(two), 3, 1);
    ASSERT_TRUE(wide.nextLine());
    EXPECT_EQ(lineBytes(wide)[0], 0);
    EXPECT_EQ(lineBytes(wide)[4], 127);
    EXPECT_EQ(lineBytes(wide)[8], 255);

    // A one-pixel column of rows 0, 100, 200 stretched to 5 lines and 4 columns: every column repeats the
    // vertical blend, which goes 0, 50, 100, 150, 200.
    auto column = rgbaImage(1, 3, {0xFF000000, 0xFF000064, 0xFF0000C8});
    CScalingImageScan tall(create<CRGBAImageScan>(column), 4, 5);
    const int expected[5] = {0, 50, 100, 150, 200};
    for (int row = 0; row < 5; ++row) {
        ASSERT_TRUE(tall.nextLine());
        const std::vector<uint8_t> line = lineBytes(tall);
        ASSERT_EQ(line.size(), 16u);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(line[static_cast<size_t>(4 * x)], expected[row]) << row << " " << x;
    }
    EXPECT_FALSE(tall.nextLine());

    // Skipping past the end stops at the last line, whose pixels are the source's last row.
    tall.reset();
    EXPECT_EQ(tall.skipLines(100), 5);
    EXPECT_EQ(tall.getLineIndex(), 4);
    EXPECT_EQ(lineBytes(tall)[0], 200);
    EXPECT_THROW(tall.getLine(2), CInvalidArgError);
}

TEST(CScalingImageScan, ConvertsOtherFormatsFirst) {
    // 5-6-5 without alpha becomes 8-bit R, G, B; 8-bit B, G, R, A is read as it is.
    auto small = create<CRGBAImage>(1, 1, CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0));
    small->fill(0x000000FF, 1.0);
    CScalingImageScan scan(create<CRGBAImageScan>(P<IRGBAImage>(small)), 2, 1);
    P<IPixelFormat> format = scan.getPixelFormat();
    EXPECT_TRUE(CRGBAPixelFormat::createRGB24()->equals(format.get()));
    ASSERT_TRUE(scan.nextLine());
    EXPECT_EQ(lineBytes(scan), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0}));

    auto bgra = create<CRGBAImage>(1, 1, *CRGBAPixelFormat::createBGRA32());
    CScalingImageScan direct(create<CRGBAImageScan>(P<IRGBAImage>(bgra)), 2, 1);
    P<IPixelFormat> own = direct.getPixelFormat();
    EXPECT_TRUE(CRGBAPixelFormat::createBGRA32()->equals(own.get()));
}

TEST(RowCompositing, BlendsSourceOverOpaqueAndTranslucentDestinations) {
    auto source = rgbaImage(4, 1, {0xFF102030, 0x00102030, 0xFFFFFFFF, 0x00FFFFFF});
    const auto scanOf = [&] { return P<IImageScan>(create<CRGBAImageScan>(source)); };
    struct Case {
        const char* name;
        std::vector<uint32_t> destination;
        double opacity;
        bool destinationOpaque;
        bool sourceOpaque;
        std::vector<uint32_t> expected;
    } cases[] = {
        // Alpha 255 gives the source colour exactly, alpha 0 keeps the destination; the result is opaque.
        {"over opaque", {0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF000000}, 1.0, true, false,
         {0xFF102030, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000}},
        // Opacity 0.5 turns alpha 255 into 127: 0x30 × 127 / 255 truncates to 0x17.
        {"scaled", {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}, 0.5, true, false,
         {0xFF070F17, 0xFF000000, 0xFF7F7F7F, 0xFF000000}},
        // Over alpha 0: alpha 255 gives the source, alpha 0 gives colour 0 and alpha 1.
        {"over alpha", {0, 0, 0, 0}, 1.0, false, false, {0xFF102030, 0x01000000, 0xFFFFFFFF, 0x01000000}},
        // An opaque source at full opacity is copied, whatever its alpha bytes say.
        {"copy", {0, 0, 0, 0}, 1.0, true, true, {0xFF102030, 0x00102030, 0xFFFFFFFF, 0x00FFFFFF}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> destination = c.destination;
        P<IImageScan> scan = scanOf();
        EXPECT_TRUE(compositeRows(destination.data(), 16, *scan, 0, 4, 1, c.opacity, c.destinationOpaque,
                                  c.sourceOpaque));
        EXPECT_EQ(destination, c.expected) << c.name;
    }
    // A scan that ends early makes the routine answer false after the rows it had.
    std::vector<uint32_t> two(8, 0xFF000000);
    P<IImageScan> oneRow = scanOf();
    EXPECT_FALSE(blendRowsOverOpaque(two.data(), 16, *oneRow, 0, 4, 2));
    EXPECT_EQ(two[0], 0xFF102030u);
    EXPECT_EQ(two[4], 0xFF000000u);
}
