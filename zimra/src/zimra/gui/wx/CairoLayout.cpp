// A Pango layout of one text in one framework font on a Cairo context, released with its scope.
#include "CairoLayout.h"

#include "../TextUnits.h"
#include "PangoSupport.h"
#include "zimra/Cast.h"
#include "zimra/gui/wx/CFontFactory.h"
#include "zimra/gui/wx/IPangoFont.h"

namespace zimra::gui::wx {

CairoLayout::CairoLayout(cairo_t* context, IFont* font, const String& text) {
    P<IFont> chosen(font);
    if (!chosen)
        chosen = CFontFactory::getDefaultGuiFont();
    auto* pangoFont = checkedCast<IPangoFont>(chosen.get());
    layout = pango_cairo_create_layout(context);
    applyFontOptions(pango_layout_get_context(layout), pangoFont->isAntialiased());
    pango_layout_context_changed(layout);
    pango_layout_set_font_description(layout, pangoFont->getDescription());
    const int32_t style = chosen->getStyle();
    if (style & (IFont::kUnderline | IFont::kStrikeOut)) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (style & IFont::kUnderline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (style & IFont::kStrikeOut)
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    const std::string utf8 = toUtf8(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
}

CairoLayout::~CairoLayout() {
    g_object_unref(layout);
}

void CairoLayout::getSize(int32_t& width, int32_t& height) const {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    width = logical.width;
    height = logical.height;
}

}  // namespace zimra::gui::wx
