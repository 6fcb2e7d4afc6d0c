// A draw context whose target is a Cairo context (a window's paint context, a printer page, an image).
#pragma once

#include "zimra/gui/IDraw.h"
#include "zimra/gui/wx/CairoTypes.h"

namespace zimra::gui::wx {

class ICairoDraw : public virtual IDraw {
public:
    virtual cairo_t* getContext() = 0;
};

}  // namespace zimra::gui::wx
