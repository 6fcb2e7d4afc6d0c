// Fonts: the framework's size unit, faces standing in for the system's, styles and qualities.
#include <gtest/gtest.h>

#include <string>

#include "DrawTestSupport.h"
#include "testsupport/RunTool.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/gui/IFontFactory.h"
#include "zimra/gui/wx/CFont.h"

namespace zimra::gui::test {
namespace {

using wx::CFont;

TEST(CFont, SizesBecomeCharacterHeightsAndCellHeightsReadBack) {
    struct Case {
        int32_t size;
        int32_t dpi;
        int32_t height;
    };
    for (const Case& c : {Case{10, 96, -7}, Case{15, 96, -12}, Case{20, 96, -15}, Case{15, 144, -18}})
        EXPECT_EQ(CFont::heightForSize(c.size, c.dpi), c.height) << c.size << " at " << c.dpi;
    EXPECT_EQ(CFont::sizeForCellHeight(13), 15);
    EXPECT_EQ(CFont::sizeForCellHeight(16), 20);
    EXPECT_EQ(CFont::sizeForCellHeight(16, 0), 26);
}

TEST(CFontFactory, WindowsFacesAreServedByInstalledStandIns) {
    KILN_REQUIRE_TOOL("fc-list");
    const std::string installed = kiln::test::runTool({"fc-list", ":", "family"}).out;
    P<IFontFactory> fonts = CGlobalObjFactory::get<IFontFactory>();
    for (const char* face : {"Tahoma", "Segoe UI", "Arial", "DejaVu Sans"}) {
        const P<IFont> font = fonts->createFont(String(face), 15, 0, -1);
        const std::string name = utf8(font->getName());
        EXPECT_NE(installed.find(name), std::string::npos) << face << " became " << name;
        EXPECT_TRUE(name.starts_with("DejaVu") || name.starts_with("Liberation")) << face << " became " << name;
        EXPECT_GT(font->getAscent(), 0);
        EXPECT_GT(font->getDescent(), 0);
        EXPECT_TRUE(fonts->fontExists(String(face))) << face;
    }
    EXPECT_FALSE(fonts->fontExists(String("No Such Face Anywhere")));
    EXPECT_FALSE(fonts->fontExists(String("")));
}

TEST(CFontFactory, StylesQualitiesAndDerivedFonts) {
    P<IFontFactory> fonts = CGlobalObjFactory::get<IFontFactory>();
    const P<IFont> struck = fonts->createFont(String("DejaVu Sans"), 20, IFont::kStrikeOut | IFont::kBold, 1);
    EXPECT_EQ(struck->getStyle(), IFont::kBold);
    EXPECT_EQ(struck->derive(-1, IFont::kStrikeOut)->getStyle(), IFont::kStrikeOut);
    const P<IFont> same = struck->derive(-1, -1);
    EXPECT_EQ(same->getStyle(), struck->getStyle());
    EXPECT_EQ(utf8(same->getName()), utf8(struck->getName()));
    const P<IFont> larger = struck->derive(40, -1);
    EXPECT_GT(larger->getAscent(), struck->getAscent());
    for (const auto& [asked, reported] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{5, -1}}) {
        EXPECT_EQ(fonts->createFont(String("DejaVu Sans"), 15, 0, asked)->getQuality(), reported) << asked;
        EXPECT_EQ(fonts->createFont(String("DejaVu Sans"), 15, 0, asked)->derive(20, 0)->getQuality(), reported);
    }
    // A cell of ascent + descent reads back through the unit's own rule.
    const P<IFont> font = fonts->createFont(String("DejaVu Sans"), 20, 0, 1);
    EXPECT_EQ(font->getSize(), CFont::sizeForCellHeight(font->getAscent() + font->getDescent()));
}

TEST(CFontFactory, LongFaceNamesAreCutAndListsRefused) {
    P<IFontFactory> fonts = CGlobalObjFactory::get<IFontFactory>();
    // 31 characters of the name are kept: the face is found through its first 31.
    EXPECT_TRUE(fonts->fontExists(String("DejaVu Sans Mono")));
    const P<IFont> cut = fonts->createFont(String("DejaVu Sans Mono with a very long suffix"), 15, 0, 1);
    EXPECT_FALSE(utf8(cut->getName()).empty());
    EXPECT_THROW(fonts->createFont(String("Serif,Sans"), 15, 0, 1), CError);
}

}  // namespace
}  // namespace zimra::gui::test
