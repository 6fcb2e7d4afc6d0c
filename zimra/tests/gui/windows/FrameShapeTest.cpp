// A frame cut to a shape mask, seen on the screen through ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "testsupport/RunTool.h"
#include "zimra/gui/CFrameWindow.h"

namespace zimra::gui::test {
namespace {

std::string shapeShotPixel(const std::filesystem::path& shot, int x, int y) {
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    return kiln::test::runTool({"convert", shot.string(), "-format", "%[hex:p{" + at + "}]", "info:"}).out;
}

TEST(CFrameWindow, AShapeMaskCutsAHoleThatShowsWhatLiesBehind) {
    KILN_REQUIRE_TOOL("import");
    KILN_REQUIRE_TOOL("convert");
    // Behind the shaped frame: a green one.
    auto back = create<CFrameWindow>(1, String("back"), false, nullptr, nullptr, nullptr);
    back->setBackgroundColor(0x00FF00);
    back->setRect(CRect(100, 100, 200, 160));
    back->setVisible(true);
    auto frame = create<CFrameWindow>(1, String("shaped"), false, nullptr, nullptr, nullptr);
    frame->setBackgroundColor(0x0000FF);  // red
    frame->setRect(CRect(120, 120, 120, 80));
    const int32_t width = 120;
    const int32_t height = 80;
    std::vector<uint8_t> bytes(static_cast<size_t>(width * height), 1);
    for (int32_t y = 20; y < 60; ++y)
        for (int32_t x = 40; x < 80; ++x)
            bytes[static_cast<size_t>(y * width + x)] = 0;
    frame->setShapeMask(create<CWindowShapeMask>(CSize(width, height), bytes));
    frame->setVisible(true);
    for (int i = 0; i < 40 && !(frame->isShowing() && back->isShowing()); ++i)
        pump(25);
    pump(300);
    ASSERT_TRUE(frame->isShowing());
    const std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) / "shaped-frame.png";
    const auto grabbed = kiln::test::runTool({"import", "-window", "root", shot.string()});
    ASSERT_TRUE(grabbed.ok()) << grabbed.err;
    const CRect rect = frame->getRect();
    EXPECT_NE(shapeShotPixel(shot, rect.x + 10, rect.y + 10).find("FF0000"), std::string::npos);
    EXPECT_NE(shapeShotPixel(shot, rect.x + 60, rect.y + 40).find("00FF00"), std::string::npos)
        << "the hole shows the frame behind";
    EXPECT_NE(shapeShotPixel(shot, rect.x + 90, rect.y + 40).find("FF0000"), std::string::npos);

    // Without a mask the frame is whole again.
    frame->setShapeMask(nullptr);
    pump(300);
    const auto again = kiln::test::runTool({"import", "-window", "root", shot.string()});
    ASSERT_TRUE(again.ok()) << again.err;
    EXPECT_NE(shapeShotPixel(shot, rect.x + 60, rect.y + 40).find("FF0000"), std::string::npos);
    frame->dispose();
    back->dispose();
    pump();
}

}  // namespace
}  // namespace zimra::gui::test
