// Bitmaps laid onto a solid colour.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "wxutil/FlattenBitmap.h"

namespace wxutil {
namespace {

TEST(FlattenBitmap, BlendsThePictureOverTheColour) {
    wxImage image(3, 1);
    image.SetAlpha();
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetAlpha(0, 0, 255);
    image.SetRGB(1, 0, 255, 0, 0);
    image.SetAlpha(1, 0, 128);
    image.SetRGB(2, 0, 0, 255, 0);
    image.SetAlpha(2, 0, 0);
    const wxBitmap flat = flattenBitmap(wxBitmap(image), wxColour(0, 0, 255));
    ASSERT_TRUE(flat.IsOk());
    EXPECT_EQ(flat.GetSize(), wxSize(3, 1));
    EXPECT_EQ(flat.GetDepth(), 24);
    EXPECT_FALSE(flat.HasAlpha());
    const wxImage out = flat.ConvertToImage();
    EXPECT_EQ(out.GetRed(0, 0), 255);
    EXPECT_EQ(out.GetBlue(0, 0), 0);
    EXPECT_NEAR(out.GetRed(1, 0), 128, 2);
    EXPECT_NEAR(out.GetBlue(1, 0), 127, 2);
    EXPECT_EQ(out.GetGreen(2, 0), 0);
    EXPECT_EQ(out.GetBlue(2, 0), 255);
}

TEST(FlattenBitmap, AMaskedPictureShowsTheColourThroughItsMask) {
    wxImage image(2, 1);
    image.SetRGB(0, 0, 10, 20, 30);
    image.SetRGB(1, 0, 255, 0, 255);
    image.SetMaskColour(255, 0, 255);
    const wxBitmap masked(image);
    ASSERT_NE(masked.GetMask(), nullptr);
    const wxImage out = flattenBitmap(masked, wxColour(0, 200, 0)).ConvertToImage();
    EXPECT_EQ(out.GetRed(0, 0), 10);
    EXPECT_EQ(out.GetBlue(0, 0), 30);
    EXPECT_EQ(out.GetRed(1, 0), 0);
    EXPECT_EQ(out.GetGreen(1, 0), 200);
    EXPECT_FALSE(flattenBitmap(wxNullBitmap, *wxRED).IsOk());
}

}  // namespace
}  // namespace wxutil
