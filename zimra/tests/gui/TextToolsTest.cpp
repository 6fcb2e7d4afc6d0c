// Text tools: line breaking, block measurement and drawing, and nine-part image painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/gui/CImagePainter.h"
#include "zimra/gui/CTextStyleRuns.h"
#include "zimra/gui/CTextTools.h"
#include "zimra/gui/IFontFactory.h"
#include "zimra/gui/wx/CDIBDraw.h"

namespace zimra::gui::test {
namespace {

using wx::CDIBDraw;

std::vector<std::u16string> breakLines(CTextTools& tools, const std::u16string& text, int32_t width,
                                       const ITextStyleRuns* runs = nullptr) {
    std::vector<std::u16string> lines;
    int32_t position = 0;
    while (position < static_cast<int32_t>(text.size()))
        lines.push_back(tools.nextLine(text, runs, position, width).text);
    return lines;
}

TEST(CTextTools, BreaksAtSpacesAndLineEndsKeepingWordsWhole) {
    auto draw = create<CDIBDraw>(1, 1);
    CTextTools tools(*draw);
    const int32_t seven = draw->getTextWidth(String("aaa bbb"));
    struct Case {
        std::u16string text;
        int32_t width;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"aaa bbb ccc", seven, {u"aaa bbb", u"ccc"}},
        {u"aaaaaaaaaaaaaaaa b", seven, {u"aaaaaaaaaaaaaaaa", u"b"}},
        {u"one\r\ntwo", 1000, {u"one", u"two"}},
        {u"one\n\rtwo", 1000, {u"one", u"two"}},
        {u"one\n\ntwo", 1000, {u"one", u"", u"two"}},
        {u"tab\tbed", 1000, {u"tab\tbed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakLines(tools, c.text, c.width), c.lines) << std::string(c.text.begin(), c.text.end());
}

TEST(CTextTools, MeasuresBlocksLineByLineWithSpacing) {
    auto draw = create<CDIBDraw>(1, 1);
    CTextTools tools(*draw);
    const P<IFont> font = draw->getFont();
    const int32_t line = font->getAscent() + font->getDescent() + font->getExternalLeading();
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_EQ(tools.measureTextBlock(String("one\n\ntwo"), nullptr, 1000, width, 1.0, height), 3);
    EXPECT_EQ(height, 3 * line);
    EXPECT_EQ(width, std::max(draw->getTextWidth(String("one")), draw->getTextWidth(String("two"))));
    EXPECT_EQ(tools.measureTextBlock(String("one\ntwo"), nullptr, 1000, width, 1.5, height), 2);
    EXPECT_EQ(height, 2 * static_cast<int32_t>(line * 1.5 + 0.5));
    EXPECT_EQ(tools.measureTextBlock(String("any text at all"), nullptr, 0, width, 1.0, height), 1);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, draw->getTextExtent(String("")).height);
    int32_t lines = 0;
    const CSize size = draw->measureTextBlock(String("a b"), 1, &lines, nullptr, 1.0);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(size.height, 2 * line);
}

TEST(CTextTools, StyledRunsMeasureInTheirOwnFonts) {
    auto draw = create<CDIBDraw>(1, 1);
    CTextTools tools(*draw);
    P<IFontFactory> fonts = CGlobalObjFactory::get<IFontFactory>();
    const P<IFont> big = fonts->createFont(String("DejaVu Sans"), 40, IFont::kBold, 1);
    auto runs = create<CTextStyleRuns>();
    runs->add(0, 3, nullptr);
    runs->add(3, 3, big);
    int32_t ascent = 0;
    int32_t descent = 0;
    const std::vector<TextStyleRun> inLine = runs->getRunsIn(0, 6);
    const CSize size = tools.measureLine(u"abcdef", inLine, ascent, descent);
    EXPECT_EQ(ascent, big->getAscent());
    EXPECT_EQ(size.height, ascent + descent);
    const int32_t plain = draw->getTextWidth(String("abc"));
    draw->setFont(big);
    const int32_t bold = draw->getTextWidth(String("def"));
    EXPECT_EQ(size.width, plain + bold);
    // The draw context's font is back after measuring.
    draw->setFont(fonts->createFont(String("Tahoma"), 13, 0, -1));
    const P<IFont> before = draw->getFont();
    tools.measureLine(u"abcdef", inLine, ascent, descent);
    EXPECT_EQ(draw->getFont(), before);
}

TEST(CTextTools, DrawingABlockLeavesFontAndClipAsFound) {
    auto draw = create<CDIBDraw>(60, 60);
    draw->pushClip(CRect(5, 5, 50, 50));
    const P<IFont> font = draw->getFont();
    draw->setColor(rgb(255, 255, 255));
    for (const bool clip : {true, false}) {
        draw->drawTextBlock(CRect(10, 10, 30, 40), String("first second third"), 0.5, 1.0, clip, nullptr, 1.0);
        EXPECT_EQ(draw->getClip(), CRect(5, 5, 50, 50));
        EXPECT_EQ(draw->getFont(), font);
    }
    bool lit = false;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 40; ++x)
            lit |= (pixelOf(*draw->getImage(), x, y) & 0xFF) > 0x80;
    EXPECT_TRUE(lit);
}

// Records the image operations of the nine-part painting.
class CImageCallRecorder : public CDIBDraw {
public:
    struct Call {
        CRect source;
        CRect target;
        bool scaled;
        bool operator==(const Call&) const = default;
    };
    CImageCallRecorder() : CDIBDraw(1, 1) {}
    void drawImage(const CPoint& p, IImage& image, const CRect* source) override {
        const CRect src = source ? *source : CRect(CPoint(), image.getSize());
        calls.push_back({src, CRect(p, CSize(src.width, src.height)), false});
    }
    void drawScaledImage(const CRect& d, IImage& image, const CRect* source) override {
        calls.push_back({source ? *source : CRect(CPoint(), image.getSize()), d, true});
    }
    std::vector<Call> calls;
};

TEST(CImagePainter, PaintsNinePartsByTheMargins) {
    using Call = CImageCallRecorder::Call;
    const auto image = makeSolid(30, 30, 0, 255);
    struct Case {
        CRect target;
        ImageMargins margins;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {CRect(5, 5, 30, 30), {10, 10, 10, 10}, {{CRect(0, 0, 30, 30), CRect(5, 5, 30, 30), false}}},
        {CRect(0, 0, 50, 40), {0, 0, 0, 0}, {{CRect(0, 0, 30, 30), CRect(0, 0, 50, 40), true}}},
        {CRect(0, 0, 100, 40),
         {10, 10, 10, 10},
         {{CRect(0, 0, 10, 10), CRect(0, 0, 10, 10), false},
          {CRect(20, 0, 10, 10), CRect(90, 0, 10, 10), false},
          {CRect(20, 20, 10, 10), CRect(90, 30, 10, 10), false},
          {CRect(0, 20, 10, 10), CRect(0, 30, 10, 10), false},
          {CRect(0, 10, 10, 10), CRect(0, 10, 10, 20), true},
          {CRect(20, 10, 10, 10), CRect(90, 10, 10, 20), true},
          {CRect(10, 0, 10, 10), CRect(10, 0, 80, 10), true},
          {CRect(10, 20, 10, 10), CRect(10, 30, 80, 10), true},
          {CRect(10, 10, 10, 10), CRect(10, 10, 80, 20), true}}},
        {CRect(0, 0, 15, 40),
         {10, 10, 10, 10},
         {{CRect(0, 0, 10, 10), CRect(0, 0, 10, 10), false},
          {CRect(20, 0, 10, 10), CRect(5, 0, 10, 10), false},
          {CRect(20, 20, 10, 10), CRect(5, 30, 10, 10), false},
          {CRect(0, 20, 10, 10), CRect(0, 30, 10, 10), false},
          {CRect(0, 10, 10, 10), CRect(0, 10, 10, 20), true},
          {CRect(20, 10, 10, 10), CRect(5, 10, 10, 20), true}}},
    };
    for (const Case& c : cases) {
        auto recorder = create<CImageCallRecorder>();
        create<CImagePainter>()->paintWithMargins(*recorder, c.target, *image, c.margins);
        EXPECT_EQ(recorder->calls, c.calls) << "target width " << c.target.width;
    }
}

}  // namespace
}  // namespace zimra::gui::test
