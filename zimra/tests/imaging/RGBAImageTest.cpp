// Pixel formats, colour texts and the in-memory RGBA image: layout, pixel-wide operations, flips, scaling and
// the size limits that keep damaged files from allocating.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ImagingTestSupport.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/COutOfmemoryException.h"
#include "zimra/CParseError.h"
#include "zimra/IAllocationTracker.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/imaging/Color.h"

using namespace zimra;
using namespace zimra::gui;
using imagingtest::pixelAt;
using imagingtest::rgbaImage;
using imagingtest::utf8;

namespace {


class TrackerLog : public CObject, public virtual IAllocationTrackerListener {
public:
    void onAllocated(int32_t bytes) override { allocated += bytes; }
    void onReleased(int32_t bytes) override { released += bytes; }
    int64_t allocated = 0;
    int64_t released = 0;
};

}  // namespace

TEST(CRGBAPixelFormat, DescribesItselfAndComparesByItsNumbers) {
    P<CRGBAPixelFormat> bgra = CRGBAPixelFormat::createBGRA32();
    EXPECT_EQ(utf8(bgra->toString()),
              "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)");
    EXPECT_TRUE(bgra->equals(CRGBAPixelFormat::createBGRA32().get()));
    EXPECT_TRUE(bgra->notEquals(CRGBAPixelFormat::createRGBA32().get()));
    EXPECT_TRUE(bgra->notEquals(CRGBAPixelFormat::createBGRX32().get()));
    const CRGBAPixelFormat copy(*bgra);
    EXPECT_TRUE(copy.equals(bgra.get()));
    EXPECT_FALSE(bgra->equals(nullptr));
    const P<CObject> notAFormat = create<CObject>();
    EXPECT_FALSE(bgra->equals(notAFormat.get()));
    EXPECT_EQ(CRGBAPixelFormat().getBitsPerPixel(), 0);
    EXPECT_EQ(bgra->getChannelOffset(IRGBAPixelFormat::kRed), 16);
    EXPECT_EQ(bgra->getChannelBits(7), 0);
}

TEST(parseColor, ReadsHashAndSixHexDigitsIntoColorrefOrder) {
    EXPECT_EQ(parseColor(String("#FF0000")), 0x000000FFu);
    EXPECT_EQ(parseColor(String("#00ff80")), 0x0080FF00u);
    EXPECT_EQ(parseColor(String("#123456")), 0x00563412u);
    const struct {
        const char* text;
        const char* message;
    } bad[] = {{"FF00000", "Error parsing color value."}, {"#FF000", "Error parsing color value."},
               {"#12345G", "Error parsing color value."}, {"#G12345", "Error parsing integer."},
               {"", "Error parsing color value."},        {"#FF00000", "Error parsing color value."}};
    for (const auto& c : bad) {
        try {
            parseColor(String(c.text));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const CParseError& error) {
            EXPECT_EQ(utf8(error.getMessage()), c.message) << c.text;
        }
    }
}

TEST(CRGBAImage, LaysOutRowsWithTheDefaultOrGivenStride) {
    const CRGBAImage rgb(5, 3, *CRGBAPixelFormat::createRGB24());
    EXPECT_EQ(rgb.getStride(), 15);  // not widened to a multiple of 4
    EXPECT_EQ(rgb.getBufferSize(), 45);
    EXPECT_FALSE(rgb.isOpaque());

    const CRGBAImage wide(5, 3, *CRGBAPixelFormat::createRGBA32(), 32);
    EXPECT_EQ(wide.getBufferSize(), 96);

    const CRGBAImage bottomUp(2, 3, *CRGBAPixelFormat::createRGBA32(), -8);
    EXPECT_EQ(bottomUp.getPixels(), bottomUp.getBuffer() + 16);  // row 0 is the buffer's last row

    const CRGBAImage empty(0, 7, *CRGBAPixelFormat::createRGBA32());
    EXPECT_EQ(empty.getBuffer(), nullptr);
    EXPECT_EQ(empty.getBufferSize(), 0);
}

TEST(CRGBAImage, ReportsOnlyItsOwnBuffersToTheAllocationTracker) {
    auto log = create<TrackerLog>();
    get<IAllocationTracker>()->addListener(log.get());
    {
        CRGBAImage owned(4, 2, *CRGBAPixelFormat::createRGBA32());
        EXPECT_EQ(log->allocated, 32);
        std::vector<uint8_t> memory(32, 7);
        CRGBAImage viewing(memory.data(), 4, 2, *CRGBAPixelFormat::createRGBA32(), 0, false);
        EXPECT_EQ(viewing.getPixels(), memory.data());
        EXPECT_EQ(log->allocated, 32);
    }
    EXPECT_EQ(log->released, 32);
    get<IAllocationTracker>()->removeListener(log.get());
}

TEST(CRGBAImage, RefusesHugeOrNegativeSizesBeforeAllocating) {
    const auto format = CRGBAPixelFormat::createRGBA32();
    // 65535² pixels of 4 bytes would overflow 32-bit arithmetic; the size is checked in 64 bits.
    EXPECT_THROW(CRGBAImage(65535, 65535, *format), COutOfmemoryException);
    EXPECT_THROW(CRGBAImage(1, 300000000, *format), COutOfmemoryException);
    EXPECT_THROW(CRGBAImage(-1, 5, *format), CInvalidArgError);
    EXPECT_THROW(CRGBAImage(4, 1, *format, 8 /* too narrow */ ), CInvalidArgError);
    EXPECT_THROW(CRGBAImage(4, 1, CRGBAPixelFormat(32, 16, 0, 8, 16, 8, 24, 0, 0)), CInvalidArgError);
}

TEST(CRGBAImage, FillsWithColourAndTruncatedOpacity) {
    CRGBAImage image(3, 2, *CRGBAPixelFormat::createBGRA32());
    image.fill(0x000000FF, 1.0);
    EXPECT_EQ(pixelAt(image, 2, 1), 0xFFFF0000u);  // bytes 00 00 FF FF
    EXPECT_TRUE(image.isOpaque());
    image.fill(0x000000FF, 0.5);
    EXPECT_EQ(pixelAt(image, 0, 0) >> 24, 127u);
    EXPECT_FALSE(image.isOpaque());

    CRGBAImage small(1, 1, CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0));
    small.fill(0x00FFFFFF, 1.0);
    EXPECT_EQ(pixelAt(small, 0, 0), 0xFFFFu);
}

TEST(CRGBAImage, OpacitiesOutsideZeroToOneNeverSpillIntoColourChannels) {
    CRGBAImage image(2, 1, *CRGBAPixelFormat::createBGRA32());
    for (double opacity : {2.0, 1e9, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        image.fill(0x00123456, opacity);
        const uint32_t expectedAlpha = opacity > 1.0 ? 255u : 0u;
        EXPECT_EQ(pixelAt(image, 1, 0), (expectedAlpha << 24) | 0x563412u) << opacity;
        image.setAlpha(opacity);
        EXPECT_EQ(pixelAt(image, 1, 0), (expectedAlpha << 24) | 0x563412u) << opacity;
    }
}

TEST(CRGBAImage, SetAlphaChangesOnlyTheAlphaBits) {
    auto image = rgbaImage(2, 1, {0x80112233, 0xFF445566});
    image->setAlpha(0.0);
    EXPECT_EQ(pixelAt(*image, 0, 0), 0x00112233u);
    EXPECT_EQ(pixelAt(*image, 1, 0), 0x00445566u);
    EXPECT_FALSE(image->isOpaque());
    image->setAlpha(1.0);
    EXPECT_EQ(pixelAt(*image, 0, 0), 0xFF112233u);
    EXPECT_TRUE(image->isOpaque());
}

TEST(CRGBAImage, UpdateOpaqueFindsTheFirstTranslucentPixel) {
    auto image = rgbaImage(3, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFE000000, 0xFF000000});
    image->updateOpaque();
    EXPECT_FALSE(image->isOpaque());
    image->getPixels()[image->getStride() + 7] = 0xFF;
    image->updateOpaque();
    EXPECT_TRUE(image->isOpaque());

    CRGBAImage noAlpha(2, 2, *CRGBAPixelFormat::createRGB24());
    noAlpha.updateOpaque();
    EXPECT_TRUE(noAlpha.isOpaque());
}

TEST(CRGBAImage, FlipsRowsAndColumns) {
    auto even = rgbaImage(4, 1, {1, 2, 3, 4});
    even->flipHorizontally();
    EXPECT_EQ((std::vector<uint32_t>{pixelAt(*even, 0, 0), pixelAt(*even, 1, 0), pixelAt(*even, 2, 0),
                                     pixelAt(*even, 3, 0)}),
              (std::vector<uint32_t>{4, 3, 2, 1}));
    auto odd = rgbaImage(3, 1, {1, 2, 3});
    odd->flipHorizontally();
    EXPECT_EQ(pixelAt(*odd, 0, 0), 3u);
    EXPECT_EQ(pixelAt(*odd, 1, 0), 2u);

    CRGBAImage rgb(3, 1, *CRGBAPixelFormat::createRGB24());
    const uint8_t bytes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::copy(bytes, bytes + 9, rgb.getPixels());
    rgb.flipHorizontally();
    EXPECT_EQ(pixelAt(rgb, 0, 0), 0x090807u);

    auto tall = rgbaImage(1, 3, {10, 20, 30});
    const uint8_t* row0 = tall->getPixels();
    const int32_t stride = tall->getStride();
    tall->flipVertically();
    EXPECT_EQ(pixelAt(*tall, 0, 0), 30u);
    EXPECT_EQ(tall->getStride(), -stride);
    tall->flipVertically();
    EXPECT_EQ(tall->getPixels(), row0);
    EXPECT_EQ(tall->getStride(), stride);
}

TEST(CRGBAImage, ScalesInPlaceAndRefusesBadModesBeforeChangingAnything) {
    auto image = rgbaImage(2, 1, {0xFF000000, 0xFFFFFFFF});
    const uint8_t* before = image->getBuffer();
    image->scale(2, 1, 99);  // same size: nothing happens, whatever the mode
    EXPECT_EQ(image->getBuffer(), before);

    try {
        image->scale(4, 2, 3);
        ADD_FAILURE() << "mode 3 was accepted";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "unknown scaling mode");
    }
    EXPECT_EQ(image->getSize(), CSize(2, 1));
    EXPECT_EQ(image->getBuffer(), before);
    EXPECT_EQ(pixelAt(*image, 1, 0), 0xFFFFFFFFu);

    image->scale(3, 2, IRGBAImage::kScaleNearest);
    EXPECT_EQ(image->getSize(), CSize(3, 2));
    EXPECT_EQ(image->getStride(), 12);
    EXPECT_EQ(pixelAt(*image, 1, 1), 0xFF000000u);
    EXPECT_EQ(pixelAt(*image, 2, 1), 0xFFFFFFFFu);

    CRGBAImage rgb(2, 2, *CRGBAPixelFormat::createRGB24());
    EXPECT_THROW(rgb.scale(4, 4, IRGBAImage::kScaleBilinear), CInvalidArgError);
    EXPECT_EQ(rgb.getSize(), CSize(2, 2));
}
