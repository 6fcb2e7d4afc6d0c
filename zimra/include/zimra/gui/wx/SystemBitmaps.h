// wx bitmaps with a correct alpha channel from framework icons and images, for menus and tool bars.
#pragma once

#include <wx/bitmap.h>

#include "zimra/IIcon.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui::wx {

// Rendered at (0, 0) onto fully transparent pixels; a source without pixels (a side of 0) gives an invalid
// bitmap, never a bitmap of size 0.
wxBitmap createSystemBitmap(IIcon& icon);
wxBitmap createSystemBitmap(IImage& image);

}  // namespace zimra::gui::wx
