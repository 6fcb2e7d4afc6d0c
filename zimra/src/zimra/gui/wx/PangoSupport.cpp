// The Pango context every measurement and drawing shares, and the font options that make text render the
// same on every machine.
#include "PangoSupport.h"

namespace zimra::gui::wx {

void applyFontOptions(PangoContext* context, bool antialiased) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialiased ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 96.0);
}

PangoContext* createMeasuringContext(bool antialiased) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    applyFontOptions(context, antialiased);
    return context;
}

}  // namespace zimra::gui::wx
