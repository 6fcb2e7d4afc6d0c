// The platform side of a framework font: the Pango description that draws it.
#pragma once

#include "zimra/gui/IFont.h"
#include "zimra/gui/wx/CairoTypes.h"

namespace zimra::gui::wx {

class IPangoFont : public virtual IFont {
public:
    // Owned by the font; valid while it lives.
    virtual const PangoFontDescription* getDescription() = 0;
    // 1 antialiased, 0 not, -1 the default (antialiased).
    virtual bool isAntialiased() = 0;
};

}  // namespace zimra::gui::wx
