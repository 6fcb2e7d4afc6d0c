// A frame's icon from its "iconURI" property.
#include <gtest/gtest.h>

#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <cstdint>
#include <vector>

#include "WindowTestSupport.h"
#include "zimra/CValueList.h"
#include "zimra/IIconFactory.h"
#include "zimra/gui/CFrameWindow.h"

namespace zimra::gui::test {
namespace {

TEST(CFrameWindow, TakesItsIconFromTheIconUriProperty) {
    // 4 x 4 opaque blue pixels (blue, green, red, alpha).
    std::vector<uint32_t> pixels(16, 0xFF0000FFu);
    const P<IURI> uri = getIconFactory()->makeEmbeddedIconUri(pixels.data(), 16, 4);
    auto values = create<CValueList>(false);
    values->set(String("iconURI"), P<IBase>(uri.get()));
    auto frame = create<CFrameWindow>(0, String("icon"), false, nullptr, values.get(), nullptr);
    auto* window = dynamic_cast<wxTopLevelWindow*>(frame->getCoreWindow()->getNativeWindow());
    ASSERT_NE(window, nullptr);
    const wxIconBundle& icons = window->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 2u);
    for (const int side : {32, 16}) {
        const wxIcon icon = icons.GetIcon(wxSize(side, side), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << side;
        EXPECT_EQ(icon.GetWidth(), side);
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(image.GetRed(side / 2, side / 2), 0);
        EXPECT_EQ(image.GetBlue(side / 2, side / 2), 255) << side;
    }
    frame->dispose();

    // A frame without the property, or with one that gives no icon, keeps the system's.
    auto broken = create<CValueList>(false);
    broken->set(String("iconURI"), P<IBase>(String("themeicon:no-such-icon-anywhere").getPointer()));
    auto plain = create<CFrameWindow>(0, String("plain"), false, nullptr, broken.get(), nullptr);
    auto* plainWindow = dynamic_cast<wxTopLevelWindow*>(plain->getCoreWindow()->getNativeWindow());
    ASSERT_NE(plainWindow, nullptr);
    EXPECT_EQ(plainWindow->GetIcons().GetIconCount(), 0u);
    plain->dispose();
    pump();
}

}  // namespace
}  // namespace zimra::gui::test
