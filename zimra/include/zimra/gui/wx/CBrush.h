// A solid wx brush of one colour, shared through the window system's cache while someone holds it.
#pragma once

#include <cstdint>

#include <wx/brush.h>

#include "zimra/CObject.h"

namespace zimra::gui::wx {

class CWindowSystem;

// GUI thread only, like every drawing object. Leaves the cache of its window system when it goes.
class CBrush : public CObject {
public:
    CBrush(CWindowSystem* windowSystem, uint32_t color);
    ~CBrush() override;

    uint32_t getColor() const { return color; }
    const wxBrush& getBrush() const { return brush; }
    // The window system goes first: the brush lives on as a plain object.
    void detach() { windowSystem = nullptr; }

private:
    CWindowSystem* windowSystem;
    uint32_t color;
    wxBrush brush;
};

}  // namespace zimra::gui::wx
