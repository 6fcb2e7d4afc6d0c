// A bitmap laid onto a solid colour, for places that cannot show transparency.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

namespace wxutil {

// A new bitmap of the same size (24 bits when the colour is opaque, else 32) filled with the colour, with
// the bitmap drawn over it at (0, 0), through its mask when it has one. An invalid bitmap gives an invalid
// one.
wxBitmap flattenBitmap(const wxBitmap& bitmap, const wxColour& colour);

}  // namespace wxutil
