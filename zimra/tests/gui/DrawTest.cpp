// The draw contexts: the reference scene against its committed rendering, and the behaviours of the
// straight and blended paths, the clip stack, opacity and states.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/gui/IFontFactory.h"
#include "zimra/gui/wx/CDCDraw.h"
#include "zimra/gui/wx/CDIBDraw.h"
#include "zimra/gui/wx/CDoubleBuffer.h"

namespace zimra::gui::test {
namespace {

using wx::CDCDraw;
using wx::CDIBDraw;
using wx::CDoubleBuffer;

constexpr uint32_t kRed = rgb(255, 0, 0);
constexpr uint32_t kBlue = rgb(0, 0, 255);

std::filesystem::path scratchFile(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / name;
}

TEST(CDIBDraw, RendersTheReferenceSceneAsCommitted) {
    KILN_REQUIRE_TOOL("compare");
    auto draw = create<CDIBDraw>(200, 150);
    drawReferenceScene(*draw);
    const std::filesystem::path rendered = scratchFile("reference-scene.png");
    writeOpaquePng(*draw->getImage(), rendered);
    const std::filesystem::path reference = std::filesystem::path(KILN_TEST_DATA_DIR) / "gui/reference-scene.png";
    if (std::getenv("KILN_UPDATE_REFERENCE")) {
        std::filesystem::copy_file(rendered, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written to " << reference;
    }
    ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
    // Pixels that differ by more than a few levels; glyph edges may move by a shade between font builds.
    const auto result =
        kiln::test::runTool({"compare", "-metric", "AE", "-fuzz", "6%", rendered.string(), reference.string(), "null:"});
    ASSERT_NE(result.exitCode, 2) << result.err;
    const long differing = std::strtol(result.err.c_str(), nullptr, 10);
    EXPECT_LE(differing, 200 * 150 / 200) << "pixels differing from " << reference << ": " << result.err;
    const auto identify = kiln::test::runTool({"identify", "-format", "%w %h", rendered.string()});
    EXPECT_EQ(identify.out, "200 150");
}

TEST(CDIBDraw, StartsOpaqueBlackAndNeverZeroSized) {
    auto draw = create<CDIBDraw>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(pixelOf(*draw->getImage(), x, y), 0xFF000000u);
    auto empty = create<CDIBDraw>(0, -3);
    EXPECT_EQ(empty->getImage()->getSize(), CSize(1, 1));
}

TEST(CDIBDraw, StraightFillLeavesPixelsOpaque) {
    auto draw = create<CDIBDraw>(4, 4);
    draw->setColor(kRed);
    draw->fillRect(CRect(1, 1, 2, 2));
    EXPECT_EQ(pixelOf(*draw->getImage(), 1, 1), 0xFFFF0000u);
    EXPECT_EQ(pixelOf(*draw->getImage(), 2, 2), 0xFFFF0000u);
    EXPECT_EQ(pixelOf(*draw->getImage(), 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelOf(*draw->getImage(), 3, 3), 0xFF000000u);
}

TEST(CDIBDraw, LinesIncludeTheirEndPointOnBothPaths) {
    for (const double opacity : {1.0, 0.5}) {
        auto draw = create<CDIBDraw>(6, 2);
        draw->setColor(rgb(255, 255, 255));
        draw->setOpacity(opacity);
        draw->drawLine(CPoint(0, 0), CPoint(3, 0));
        const uint32_t lit = opacity == 1.0 ? 0xFFFFFFFFu : 0xFF7F7F7Fu;
        for (int x = 0; x <= 3; ++x)
            EXPECT_EQ(pixelOf(*draw->getImage(), x, 0), lit) << "x " << x << " opacity " << opacity;
        EXPECT_EQ(pixelOf(*draw->getImage(), 4, 0), 0xFF000000u);
    }
}

TEST(CDIBDraw, BlendedRectangleOutlineBlendsEachPixelOnce) {
    struct Case {
        CRect rect;
        std::vector<CPoint> inside;  // pixels left alone
    };
    const Case cases[] = {
        {CRect(0, 0, 4, 2), {}},
        {CRect(0, 0, 4, 4), {CPoint(1, 1), CPoint(2, 1), CPoint(1, 2), CPoint(2, 2)}},
    };
    for (const Case& c : cases) {
        auto draw = create<CDIBDraw>(4, 4);
        draw->setColor(rgb(255, 255, 255));
        draw->setOpacity(0.5);
        draw->drawRect(c.rect);
        for (int y = 0; y < c.rect.height; ++y) {
            for (int x = 0; x < c.rect.width; ++x) {
                bool untouched = false;
                for (const CPoint& p : c.inside)
                    untouched |= p.x == x && p.y == y;
                EXPECT_EQ(pixelOf(*draw->getImage(), x, y), untouched ? 0xFF000000u : 0xFF7F7F7Fu)
                    << x << "," << y << " of a rectangle " << c.rect.height << " high";
            }
        }
    }
}

TEST(CDIBDraw, BlendedPointsAndFillsStayInsideTheClip) {
    auto draw = create<CDIBDraw>(4, 4);
    draw->setColor(rgb(255, 255, 255));
    draw->setOpacity(0.5);
    draw->pushClip(CRect(0, 0, 2, 2));
    draw->fillRect(CRect(0, 0, 4, 4));
    draw->drawPoint(CPoint(3, 3));
    draw->drawLine(CPoint(0, 3), CPoint(3, 3));
    EXPECT_EQ(pixelOf(*draw->getImage(), 1, 1), 0xFF7F7F7Fu);
    for (const CPoint p : {CPoint(2, 0), CPoint(0, 2), CPoint(3, 3), CPoint(2, 2)})
        EXPECT_EQ(pixelOf(*draw->getImage(), p.x, p.y), 0xFF000000u) << p.x << "," << p.y;
}

TEST(CDIBDraw, HalfOpaqueTextBlendsIntoTheBackgroundAndStaysOpaque) {
    auto draw = create<CDIBDraw>(60, 30);
    draw->setColor(rgb(255, 255, 255));
    draw->fillRect(CRect(0, 0, 60, 30));
    draw->setColor(0);
    draw->setOpacity(0.5);
    draw->setFont(CGlobalObjFactory::get<IFontFactory>()->createFont(String("DejaVu Sans"), 40, IFont::kBold, 1));
    draw->drawText(CPoint(2, 2), String("MW"));
    uint32_t darkest = 0xFF;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            const uint32_t p = pixelOf(*draw->getImage(), x, y);
            ASSERT_EQ(p >> 24, 0xFFu);
            darkest = std::min(darkest, p & 0xFF);
        }
    }
    // Full coverage at half opacity: half of white.
    EXPECT_GE(darkest, 0x7Eu);
    EXPECT_LE(darkest, 0x81u);
}

TEST(CDIBDraw, ImagesCompositeByAlphaAndOpacity) {
    struct Case {
        uint8_t sourceAlpha;
        double opacity;
        uint32_t expected;
    };
    const Case cases[] = {
        {255, 1.0, 0xFFFF0000u},
        {255, 0.0, 0xFF0000FFu},
        {0, 1.0, 0xFF0000FFu},
        {128, 1.0, 0xFF80007Fu},
        {255, 0.5, 0xFF7F0080u},
    };
    for (const Case& c : cases) {
        auto draw = create<CDIBDraw>(2, 2);
        draw->setColor(kBlue);
        draw->fillRect(CRect(0, 0, 2, 2));
        draw->setOpacity(c.opacity);
        const auto image = makeSolid(2, 2, kRed, c.sourceAlpha);
        draw->drawImage(CPoint(0, 0), *image, nullptr);
        const uint32_t p = pixelOf(*draw->getImage(), 1, 1);
        EXPECT_EQ(p >> 24, 0xFFu);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((p >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1)
                << "alpha " << int(c.sourceAlpha) << " opacity " << c.opacity << " shift " << shift;
    }
}

TEST(CDIBDraw, ScaledImageUnderASmallClipCostsOnlyTheClip) {
    auto draw = create<CDIBDraw>(8, 8);
    const auto image = makeSolid(2, 2, kRed, 255);
    draw->pushClip(CRect(2, 2, 4, 4));
    draw->drawScaledImage(CRect(-30000, -30000, 60000, 60000), *image, nullptr);
    EXPECT_EQ(pixelOf(*draw->getImage(), 3, 3), 0xFFFF0000u);
    EXPECT_EQ(pixelOf(*draw->getImage(), 1, 1), 0xFF000000u);
}

TEST(CDCDraw, ScaledImageAllocatesOnlyTheVisiblePart) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* context = cairo_create(surface);
    cairo_rectangle(context, 2, 2, 4, 4);
    cairo_clip(context);
    {
        auto draw = create<CDCDraw>(context);
        const auto image = makeSolid(2, 2, kRed, 255);
        // The whole destination would need 14 GiB of pixels.
        draw->drawScaledImage(CRect(0, 0, 60000, 60000), *image, nullptr);
    }
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    EXPECT_EQ(data[3 * stride + 3], 0xFFFF0000u);
    EXPECT_EQ(data[1 * stride + 1], 0u);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

TEST(CDCDraw, HalfOpacityBlendsWithWhatTheContextShows) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    cairo_t* context = cairo_create(surface);
    {
        auto draw = create<CDCDraw>(context);
        draw->setColor(rgb(255, 255, 255));
        draw->fillRect(CRect(0, 0, 4, 4));
        draw->setColor(0);
        draw->setOpacity(0.5);
        draw->fillRect(CRect(1, 1, 2, 2));
        draw->flush();
    }
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    EXPECT_NEAR(int(data[1 * stride + 1] & 0xFF), 0x80, 1);
    EXPECT_EQ(data[0] & 0xFFFFFF, 0xFFFFFFu);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

TEST(CDCDrawBase, ClipStackKeepsItsBaseAndSetClipPushesOnAFreshContext) {
    auto draw = create<CDIBDraw>(10, 10);
    draw->popClip();
    EXPECT_EQ(draw->getClip(), CRect(0, 0, 10, 10));
    draw->setClip(CRect(2, 2, 20, 3));
    EXPECT_EQ(draw->getClip(), CRect(2, 2, 8, 3));
    draw->setClip(CRect(0, 0, 4, 4));
    EXPECT_EQ(draw->getClip(), CRect(0, 0, 4, 4));
    draw->translate(CPoint(1, 1));
    EXPECT_EQ(draw->getClip(), CRect(-1, -1, 4, 4));
    draw->popClip();
    draw->popClip();
    EXPECT_EQ(draw->getClip(), CRect(-1, -1, 10, 10));
}

TEST(CDCDrawBase, OpacityClampsAndNests) {
    auto draw = create<CDIBDraw>(1, 1);
    draw->setOpacity(1.5);
    EXPECT_EQ(draw->getOpacity(), 1.0);
    draw->multiplyOpacity(0.5);
    draw->multiplyOpacity(0.5);
    EXPECT_EQ(draw->getEffectiveOpacity(), 0.25);
    EXPECT_EQ(draw->getAlpha(), 63);
    draw->setOpacity(-2.0);
    EXPECT_EQ(draw->getAlpha(), 0);
}

TEST(CDCDrawBase, RestoringAStateAfterOpacityZeroBringsTheNestingBack) {
    auto draw = create<CDIBDraw>(2, 2);
    draw->multiplyOpacity(0.5);
    const P<IDrawState> saved = draw->saveState();
    draw->multiplyOpacity(0.0);
    draw->translate(CPoint(5, 5));
    draw->pushClip(CRect(0, 0, 1, 1));
    draw->restoreState(saved);
    EXPECT_EQ(draw->getEffectiveOpacity(), 0.5);
    EXPECT_EQ(draw->getClip(), CRect(0, 0, 2, 2));
    draw->setColor(rgb(255, 255, 255));
    draw->fillRect(CRect(0, 0, 1, 1));
    EXPECT_EQ(pixelOf(*draw->getImage(), 0, 0), 0xFF7F7F7Fu);
}

TEST(CDCDrawBase, NothingIsDrawnAtZeroOpacity) {
    auto draw = create<CDIBDraw>(2, 2);
    draw->setOpacity(0.0);
    const auto image = makeSolid(2, 2, kRed, 255);
    draw->drawImage(CPoint(0, 0), *image, nullptr);
    draw->setColor(kRed);
    draw->fillRect(CRect(0, 0, 2, 2));
    draw->drawText(CPoint(0, 0), String("x"));
    EXPECT_EQ(pixelOf(*draw->getImage(), 0, 0), 0xFF000000u);
}

TEST(CDCDrawBase, ShortenTextKeepsFittingTextAndFallsBackToTheFirstCharacter) {
    auto draw = create<CDIBDraw>(1, 1);
    const String text("Burning a disc");
    const int32_t full = draw->getTextWidth(text);
    EXPECT_EQ(utf8(draw->shortenText(text, full)), utf8(text));
    EXPECT_EQ(utf8(draw->shortenText(text, 1)), "B");
    const String shortened = draw->shortenText(text, full / 2);
    EXPECT_LT(draw->getTextWidth(shortened), full / 2);
    EXPECT_EQ(shortened->getCharAt(shortened->getLength() - 1), 0x2026u);
}

// Records where aligned text is placed instead of drawing it.
class CTextRecorder : public CDIBDraw {
public:
    CTextRecorder() : CDIBDraw(40, 40) {}
    void drawText(const CPoint& topLeft, const String&) override { points.push_back(topLeft); }
    std::vector<CPoint> points;
};

TEST(CDCDrawBase, AlignedTextTruncatesItsOffsets) {
    auto draw = create<CTextRecorder>();
    const String text("ab");
    const CSize extent = draw->getTextExtent(text);
    draw->drawAlignedText(CRect(3, 4, extent.width + 5, extent.height + 3), text, 0.5, 0.5, true);
    ASSERT_EQ(draw->points.size(), 1u);
    EXPECT_EQ(draw->points[0], CPoint(3 + 2, 4 + 1));
    EXPECT_EQ(draw->getClip(), CRect(0, 0, 40, 40));
}

TEST(CDoubleBuffer, AnEmptyTargetClipPreparesTheFallbackArea) {
    auto target = create<CDIBDraw>(30, 30);
    target->pushClip(CRect(40, 40, 5, 5));
    auto buffer = create<CDoubleBuffer>(CSize(16, 16));
    buffer->prepare(*target, CSize(8, 6));
    EXPECT_EQ(buffer->getArea(), CRect(0, 0, 8, 6));
    target->popClip();
    target->pushClip(CRect(10, 12, 30, 30));
    buffer->reset();
    buffer->prepare(*target, CSize(8, 6));
    EXPECT_EQ(buffer->getArea(), CRect(10, 12, 16, 16));
    EXPECT_EQ(buffer->getClip(), CRect(10, 12, 16, 16));
    buffer->setColor(kRed);
    buffer->fillRect(CRect(10, 12, 2, 2));
    buffer->paintTo(*target);
    EXPECT_EQ(pixelOf(*target->getImage(), 11, 13), 0xFFFF0000u);
    EXPECT_EQ(pixelOf(*target->getImage(), 12, 14), 0xFF000000u);
}

}  // namespace
}  // namespace zimra::gui::test
