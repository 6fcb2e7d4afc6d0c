// A bitmap laid onto a solid colour.
#include "wxutil/FlattenBitmap.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>

namespace wxutil {

wxBitmap flattenBitmap(const wxBitmap& bitmap, const wxColour& colour) {
    if (!bitmap.IsOk() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return wxBitmap();
    const bool opaque = !colour.IsOk() || colour.Alpha() == wxALPHA_OPAQUE;
    wxBitmap flat(bitmap.GetWidth(), bitmap.GetHeight(), opaque ? 24 : 32);
    {
        wxMemoryDC dc(flat);
        dc.SetBackground(wxBrush(colour.IsOk() ? colour : *wxWHITE));
        dc.Clear();
        dc.DrawBitmap(bitmap, 0, 0, bitmap.GetMask() != nullptr);
    }
    return flat;
}

}  // namespace wxutil
