// A solid wx brush of one colour, shared through the window system's cache.
#include "zimra/gui/wx/CBrush.h"

#include <wx/colour.h>

#include "zimra/gui/wx/CWindowSystem.h"

namespace zimra::gui::wx {

CBrush::CBrush(CWindowSystem* windowSystem, uint32_t color)
    : windowSystem(windowSystem), color(color),
      brush(wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF), wxBRUSHSTYLE_SOLID) {}

CBrush::~CBrush() {
    if (windowSystem)
        windowSystem->forgetBrush(this);
}

}  // namespace zimra::gui::wx
