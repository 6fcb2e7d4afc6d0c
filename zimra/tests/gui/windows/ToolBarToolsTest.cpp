// Tools added to a wx tool bar.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include "WindowTestSupport.h"
#include "zimra/gui/wx/ToolBarTools.h"

namespace zimra::gui::test {
namespace {

wxBitmap toolTestBitmap(int side, unsigned char red, unsigned char green, unsigned char blue, bool alpha) {
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), red, green, blue);
    if (alpha) {
        image.SetAlpha();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.SetAlpha(x, y, 255);
    }
    return wxBitmap(image);
}

TEST(AddToolBarTool, FitsThePicturesToTheToolBar) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tools");
    wxToolBar* toolBar = frame->CreateToolBar();
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    toolBar->SetBackgroundColour(wxColour(0, 0, 255));
    const wxSize toolSize = toolBar->GetToolBitmapSize();

    EXPECT_EQ(wx::addToolBarTool(nullptr, 1, "x", nullptr, nullptr, "", wxITEM_NORMAL), nullptr);

    wxBitmap big = toolTestBitmap(32, 200, 40, 40, true);
    wxToolBarToolBase* tool = wx::addToolBarTool(toolBar, 11, "Open", &big, nullptr, "Ctrl+O", wxITEM_NORMAL);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetId(), 11);
    EXPECT_EQ(tool->GetShortHelp(), "Open");
    EXPECT_EQ(tool->GetLabel(), "Open\tCtrl+O");
    // The caller's bitmap is the adjusted one: tool size, laid onto the background.
    EXPECT_EQ(big.GetSize(), toolSize);
    EXPECT_FALSE(big.HasAlpha());
    // Without a disabled picture a grey one is made.
    const wxImage grey = tool->GetDisabledBitmap().ConvertToImage();
    ASSERT_EQ(grey.GetSize(), toolSize);
    EXPECT_EQ(grey.GetRed(8, 8), grey.GetGreen(8, 8));
    EXPECT_EQ(grey.GetGreen(8, 8), grey.GetBlue(8, 8));
    EXPECT_NE(grey.GetRed(8, 8), 200);

    wxBitmap plain = toolTestBitmap(16, 10, 200, 10, false);
    wxBitmap disabled = toolTestBitmap(24, 90, 90, 90, false);
    wxToolBarToolBase* second = wx::addToolBarTool(toolBar, 12, "Save", &plain, &disabled, "", wxITEM_CHECK);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLabel(), "Save");
    EXPECT_EQ(second->GetKind(), wxITEM_CHECK);
    EXPECT_EQ(second->GetDisabledBitmap().GetSize(), toolSize);
    // The caller's disabled picture is left as it was.
    EXPECT_EQ(disabled.GetSize(), wxSize(24, 24));

    wxBitmap none;
    wxToolBarToolBase* third = wx::addToolBarTool(toolBar, 13, "Nothing", &none, nullptr, "", wxITEM_NORMAL);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->GetNormalBitmap().IsOk());
    EXPECT_FALSE(third->GetDisabledBitmap().IsOk());
    toolBar->DeleteTool(13);
    frame->Destroy();
    pump();
}

}  // namespace
}  // namespace zimra::gui::test
