// Tools added to wx tool bars with pictures that fit them.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

class wxToolBarBase;
class wxToolBarToolBase;

namespace zimra::gui::wx {

// Scales the pictures to the tool bar's tool size and lays pictures with alpha onto its background colour;
// without a disabled picture a grey one is made from the normal one. The caller's normal bitmap is replaced
// by the adjusted one. A non-empty accelerator text follows the label after a tab. Null without a tool bar.
wxToolBarToolBase* addToolBarTool(wxToolBarBase* toolBar, int id, const wxString& label, wxBitmap* bitmap,
                                  wxBitmap* disabledBitmap, const wxString& accelerator, int kind);

}  // namespace zimra::gui::wx
