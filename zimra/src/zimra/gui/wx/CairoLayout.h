// A Pango layout of one text in one framework font on a Cairo context, released with its scope.
#pragma once

#include <pango/pangocairo.h>

#include "zimra/String.h"
#include "zimra/gui/IFont.h"

namespace zimra::gui::wx {

class CairoLayout {
public:
    // A null font lays out in the default GUI font.
    CairoLayout(cairo_t* context, IFont* font, const String& text);
    ~CairoLayout();
    CairoLayout(const CairoLayout&) = delete;
    CairoLayout& operator=(const CairoLayout&) = delete;

    PangoLayout* get() const { return layout; }
    // The logical size in pixels: the advance width and the line height(s).
    void getSize(int32_t& width, int32_t& height) const;

private:
    PangoLayout* layout = nullptr;
};

}  // namespace zimra::gui::wx
