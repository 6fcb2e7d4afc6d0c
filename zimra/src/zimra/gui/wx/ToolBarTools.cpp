// Tools added to wx tool bars.
#include "zimra/gui/wx/ToolBarTools.h"

#include <wx/image.h>
#include <wx/toolbar.h>

#include "wxutil/FlattenBitmap.h"

namespace zimra::gui::wx {
namespace {

// Scaled to the tool size, then laid onto the background when it has alpha.
wxBitmap fitToolBitmap(const wxBitmap& source, const wxSize& toolSize, const wxColour& background) {
    wxBitmap fitted = source;
    if (fitted.GetSize() != toolSize && toolSize.x > 0 && toolSize.y > 0) {
        const wxImage scaled = fitted.ConvertToImage().Rescale(toolSize.x, toolSize.y, wxIMAGE_QUALITY_NORMAL);
        fitted = wxBitmap(scaled, -1, 1.0);
    }
    if (fitted.HasAlpha())
        fitted = wxutil::flattenBitmap(fitted, background);
    return fitted;
}

}  // namespace

wxToolBarToolBase* addToolBarTool(wxToolBarBase* toolBar, int id, const wxString& label, wxBitmap* bitmap,
                                  wxBitmap* disabledBitmap, const wxString& accelerator, int kind) {
    if (!toolBar)
        return nullptr;
    const wxString text = accelerator.empty() ? label : label + "\t" + accelerator;
    const wxSize toolSize = toolBar->GetToolBitmapSize();
    const wxColour background = toolBar->GetBackgroundColour();
    wxBitmap normal = bitmap ? *bitmap : wxNullBitmap;
    if (normal.IsOk()) {
        normal = fitToolBitmap(normal, toolSize, background);
        if (bitmap)
            *bitmap = normal;
    }
    wxBitmap disabled = disabledBitmap ? *disabledBitmap : wxNullBitmap;
    if (disabled.IsOk()) {
        disabled = fitToolBitmap(disabled, toolSize, background);
    } else if (normal.IsOk()) {
        const wxImage grey = normal.ConvertToImage().ConvertToGreyscale();
        disabled = wxutil::flattenBitmap(wxBitmap(grey, -1, 1.0), background);
    }
    return toolBar->AddTool(id, text, normal, disabled, static_cast<wxItemKind>(kind), label, wxString(), nullptr);
}

}  // namespace zimra::gui::wx
