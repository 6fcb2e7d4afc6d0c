// The framework's RGB and YV12 pictures: layouts, rotation, planes, shrinking, the serialised form, and the
// YV12 to RGB conversion against ffmpeg's.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "Quzo2TestSupport.h"
#include "testsupport/RunTool.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/CRGBPicture.h"
#include "quzo2/common/CYV12Picture.h"
#include "zimra/CMemoryManager.h"

using namespace quzo2::common;
using quzo2test::dataStreamOf;
using quzo2test::serialized;

namespace {

zimra::P<zimra::IMemoryBlock> blockOf(const std::vector<uint8_t>& bytes) {
    return zimra::create<zimra::CMemoryBlock>(int32_t(bytes.size()), bytes.data());
}

std::vector<uint8_t> bytesOf(const zimra::P<zimra::IMemoryBlock>& block) {
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

std::vector<uint32_t> pixelsOf(const zimra::P<zimra::IMemoryBlock>& block) {
    std::vector<uint32_t> pixels(size_t(block->getSize()) / 4);
    std::memcpy(pixels.data(), block->getData(), pixels.size() * 4);
    return pixels;
}

// A w x h RGB picture whose pixel (x, y) holds the value y * 16 + x + 1.
zimra::P<CRGBPicture> numberedRGB(int32_t w, int32_t h, bool bottomUp = false) {
    std::vector<uint32_t> pixels(size_t(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) pixels[size_t(y * w + x)] = uint32_t(y * 16 + x + 1);
    auto block = zimra::create<zimra::CMemoryBlock>(w * h * 4, pixels.data());
    return zimra::create<CRGBPicture>(zimra::create<zimra::CMemoryManager>(), 1.25, block, w, h, bottomUp);
}

zimra::P<CYV12Picture> numberedYV12(int32_t w, int32_t h) {
    std::vector<uint8_t> bytes(size_t(w * h * 3 / 2));
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    return zimra::create<CYV12Picture>(zimra::create<zimra::CMemoryManager>(), 0.5, blockOf(bytes), w, h, false);
}

}  // namespace

TEST(CRGBPicture, RotationMovesWholePixels) {
    auto picture = numberedRGB(4, 2);  // rows: 1 2 3 4 / 17 18 19 20
    picture->rotate(1);
    EXPECT_EQ(picture->getWidth(), 2);
    EXPECT_EQ(picture->getHeight(), 4);
    EXPECT_EQ(pixelsOf(picture->getRGBData(0, 0, 2, 4)), (std::vector<uint32_t>{17, 1, 18, 2, 19, 3, 20, 4}));
    picture->rotate(3);
    EXPECT_EQ(pixelsOf(picture->getRGBData(0, 0, 4, 2)), (std::vector<uint32_t>{1, 2, 3, 4, 17, 18, 19, 20}));
    picture->rotate(2);
    EXPECT_EQ(pixelsOf(picture->getRGBData(0, 0, 4, 2)), (std::vector<uint32_t>{20, 19, 18, 17, 4, 3, 2, 1}));
    picture->rotate(0);
    EXPECT_EQ(picture->getWidth(), 4);
}

TEST(CRGBPicture, PartsCopiesAndBottomUp) {
    auto picture = numberedRGB(3, 3);
    auto whole = picture->getRGBData(0, 0, 3, 3);
    EXPECT_EQ(whole.get(), picture->getMemoryBlock().get());
    EXPECT_EQ(pixelsOf(picture->getRGBData(1, 1, 2, 2)), (std::vector<uint32_t>{18, 19, 34, 35}));
    EXPECT_EQ(pixelsOf(picture->getImagePlane(0, 2, 0, 1, 1)), (std::vector<uint32_t>{3}));
    EXPECT_FALSE(picture->getImagePlane(1, 0, 0, 3, 3));
    EXPECT_EQ(picture->getRGBPicture().get(), static_cast<IQUZOPicture*>(picture.get()));
    EXPECT_TRUE(quzo2test::utf8(picture->getShaderMainName()).empty());

    auto flipped = numberedRGB(2, 2, true);
    std::vector<uint32_t> out(6, 0);  // a pitch of three pixels
    flipped->copyRGBTo(reinterpret_cast<uint8_t*>(out.data()), 12, 0, 0, 2, 2);
    EXPECT_EQ(out, (std::vector<uint32_t>{17, 18, 0, 1, 2, 0}));
    auto copy = flipped->clone();
    EXPECT_EQ(copy->getRGBData(0, 0, 2, 2).get(), flipped->getMemoryBlock().get());
    EXPECT_TRUE(copy->isBottomUp());
    EXPECT_EQ(copy->getTimestamp(), 1.25);
}

TEST(Pictures, ShrinkQuarterKeepsEveryFourthSample) {
    auto rgb = numberedRGB(9, 8);
    rgb->shrinkQuarter();
    EXPECT_EQ(rgb->getWidth(), 2);
    EXPECT_EQ(rgb->getHeight(), 2);
    EXPECT_EQ(pixelsOf(rgb->getMemoryBlock()), (std::vector<uint32_t>{1, 5, 65, 69}));

    auto yv12 = numberedYV12(40, 40);
    (void)yv12->getRGBData(0, 0, 2, 2);  // a cached conversion must not survive the shrink
    yv12->shrinkQuarter();
    EXPECT_EQ(yv12->getWidth(), 8);
    EXPECT_EQ(yv12->getHeight(), 8);
    const auto plane = [&](int p) { return bytesOf(yv12->getImagePlane(p, 0, 0, 8, 8)); };
    EXPECT_EQ(plane(0)[9], uint8_t(4 * 40 + 4));
    EXPECT_EQ(plane(1).size(), 16u);
    EXPECT_EQ(plane(1)[5], uint8_t(1600 + 4 * 20 + 4));        // Cr (1, 1) from source Cr (4, 4)
    EXPECT_EQ(plane(2)[0], uint8_t(1600 + 400));               // Cb starts after Cr
    EXPECT_EQ(yv12->getRGBData(0, 0, 8, 8)->getSize(), 8 * 8 * 4);
}

TEST(CYV12Picture, PlanesAreViewsOrCopies) {
    auto picture = numberedYV12(4, 4);
    EXPECT_EQ(picture->getImagePlane(0, 0, 0, 4, 4).get(), picture->getMemoryBlock().get());
    EXPECT_EQ(bytesOf(picture->getImagePlane(1, 0, 0, 4, 4)), (std::vector<uint8_t>{16, 17, 18, 19}));
    EXPECT_EQ(bytesOf(picture->getImagePlane(2, 0, 0, 4, 4)), (std::vector<uint8_t>{20, 21, 22, 23}));
    EXPECT_EQ(bytesOf(picture->getImagePlane(0, 2, 2, 2, 2)), (std::vector<uint8_t>{10, 11, 14, 15}));
    EXPECT_EQ(bytesOf(picture->getImagePlane(1, 2, 2, 2, 2)), (std::vector<uint8_t>{19}));
    EXPECT_FALSE(picture->getImagePlane(3, 0, 0, 3, 4));
    try {
        picture->getImagePlane(0, 0, 0, 3, 4);
        ADD_FAILURE() << "an odd width was accepted";
    } catch (const CQUZOError& error) {
        EXPECT_EQ(quzo2test::utf8(error.getMessage()), "CYV12Picture::getImagePlane nWidth must be a pow of 2!");
    }
    EXPECT_EQ(quzo2test::utf8(picture->getShaderMainName()), "yv12rgbMain");
    EXPECT_EQ(picture->getPictureType(), 4);

    std::vector<uint8_t> surface(8 * 6, 0xEE);  // pitch 8: luma rows 0-3, chroma behind them
    picture->copyPlanesTo(surface.data(), 8, 16, 4, 0, 0, 0, 0, 4, 4);
    EXPECT_EQ(std::vector<uint8_t>(surface.begin() + 8, surface.begin() + 12), (std::vector<uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(std::vector<uint8_t>(surface.begin() + 32, surface.begin() + 34), (std::vector<uint8_t>{16, 17}));
    EXPECT_EQ(std::vector<uint8_t>(surface.begin() + 48 - 8 + 8 * 0 + 8, surface.begin() + 48 - 8 + 8 * 0 + 10),
              (std::vector<uint8_t>{20, 21}));

    std::vector<uint8_t> black(8, 0);
    picture->fillBlack(black.data(), 8, 99, 1);
    EXPECT_EQ(black, (std::vector<uint8_t>{16, 16, 16, 16, 128, 128, 128, 128}));
}

TEST(Pictures, SerialisedFormRoundTrips) {
    auto rgb = numberedRGB(2, 2, true);
    const std::vector<uint8_t> bytes = serialized(*rgb);
    ASSERT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes[16], 1);  // bottom-up flag after time stamp, width and height
    auto rgbCopy = zimra::create<CRGBPicture>(zimra::create<zimra::CMemoryManager>(), 0.0, nullptr, 0, 0, false);
    ASSERT_TRUE(rgbCopy->deserialize(*dataStreamOf(bytes)));
    EXPECT_EQ(serialized(*rgbCopy), bytes);

    auto yv12 = numberedYV12(4, 2);
    auto yv12Copy = zimra::create<CYV12Picture>(zimra::create<zimra::CMemoryManager>(), 0.0, nullptr, 0, 0, false);
    ASSERT_TRUE(yv12Copy->deserialize(*dataStreamOf(serialized(*yv12))));
    EXPECT_EQ(yv12Copy->getTimestamp(), 0.5);
    EXPECT_EQ(yv12Copy->getWidth(), 4);
    EXPECT_EQ(bytesOf(yv12Copy->getMemoryBlock()), bytesOf(yv12->getMemoryBlock()));
}

// ffmpeg makes a YUV 4:2:0 test picture and its own BGRA conversion of it (chroma taken per 2x2 block, as
// ours); the two agree within fixed-point rounding.
TEST(CYV12Picture, RGBMatchesFfmpeg) {
    KILN_REQUIRE_TOOL("ffmpeg");
    const std::string source = "testsrc2=size=64x48:rate=1";
    auto yuv = kiln::test::runTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", source, "-frames:v", "1", "-f",
                                    "rawvideo", "-pix_fmt", "yuv420p", "-"});
    ASSERT_TRUE(yuv.ok()) << yuv.err;
    auto bgra = kiln::test::runTool({"ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s",
                                     "64x48", "-i", "-", "-f",
                                     "rawvideo", "-pix_fmt", "bgra", "-"},
                                    yuv.out);
    ASSERT_TRUE(bgra.ok()) << bgra.err;
    ASSERT_EQ(yuv.out.size(), 64u * 48 * 3 / 2);
    ASSERT_EQ(bgra.out.size(), 64u * 48 * 4);
    // ffmpeg writes U before V; the picture keeps V (Cr) first.
    std::vector<uint8_t> yv12(yuv.out.begin(), yuv.out.end());
    std::copy(yuv.out.begin() + 64 * 48 * 5 / 4, yuv.out.end(), yv12.begin() + 64 * 48);
    std::copy(yuv.out.begin() + 64 * 48, yuv.out.begin() + 64 * 48 * 5 / 4, yv12.begin() + 64 * 48 * 5 / 4);
    auto picture = zimra::create<CYV12Picture>(zimra::create<zimra::CMemoryManager>(), 0.0, blockOf(yv12), 64, 48,
                                               false);
    const std::vector<uint8_t> ours = bytesOf(picture->getRGBData(0, 0, 64, 48));
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, std::abs(int(ours[i]) - int(uint8_t(bgra.out[i]))));
    EXPECT_LE(worst, 3);
    EXPECT_EQ(ours[3], 255);
    EXPECT_EQ(picture->getRGBPicture().get(), picture->getRGBPicture().get());  // converted once
}
